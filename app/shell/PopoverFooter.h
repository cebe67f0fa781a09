#pragma once
// The popover's footer: the permission warning button (38 points wide, at
// the left, shown only while jumping lacks the accessibility permission),
// then the Home, Stats, Recent and Settings buttons sharing the rest of the
// width equally, 4 points apart. Flipped. Main thread only.
#include <functional>
#include <memory>

#include "app/widgets/TabItemButton.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class PopoverFooter : public View {
 public:
  static constexpr double kWarnWidth = 38;
  static constexpr double kSpacing = 4;

  explicit PopoverFooter(WidgetContext& ctx);

  std::function<void()> onFixPermission, onOpenWindow, onOpenStats, onOpenRecent, onOpenSettings;

  void setWarningShown(bool shown);

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, TabItemButton::kHeight}; }
  void layout() override;

 private:
  std::shared_ptr<TabItemButton> warn_;
  std::shared_ptr<TabItemButton> buttons_[4];
};

}  // namespace gp
