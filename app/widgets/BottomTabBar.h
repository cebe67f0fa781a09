#pragma once
// The row of four tabs along the bottom of the main window: Sessions,
// Stats, Recent and Settings. A click, or Command-1 to Command-4, selects a
// tab and tells the owner; the owner also selects tabs itself, silently.
// Flipped: the border runs along the top edge.
#include <functional>
#include <memory>
#include <vector>

#include "app/widgets/TabItemButton.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class BottomTabBar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kSpacing = 6;
  static constexpr double kSideInset = 10;
  static constexpr double kTopInset = 7;

  explicit BottomTabBar(WidgetContext& ctx);

  std::function<void(int index)> onSelect;

  // Turns on the tab at `index` and every other off; an index outside 0…3
  // leaves none on. Does not call onSelect.
  void select(int index);
  // The tabs' action: select, then onSelect.
  void tabClicked(int index);

  const std::vector<std::shared_ptr<TabItemButton>>& buttons() const { return buttons_; }

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
  void layout() override;

 private:
  std::shared_ptr<View> border_;
  std::vector<std::shared_ptr<TabItemButton>> buttons_;
};

}  // namespace gp
