#pragma once
// The fixed bar above the Settings page: one pill per section, equal widths,
// the selected one in the accent, and a divider along the bottom edge. A
// click selects a pill and tells the owner; the owner also selects pills
// itself (the scroll spy), silently. Flipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/SectionPill.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class SettingsSectionBar : public View {
 public:
  static constexpr double kSpacing = 4;
  static constexpr double kSideInset = 10;
  static constexpr double kTopInset = 7;
  static constexpr double kBottomInset = 8;
  static constexpr double kHeight = kTopInset + SectionPill::kHeight + kBottomInset;

  SettingsSectionBar(WidgetContext& ctx, const std::vector<std::string>& titles);

  std::function<void(int index)> onSelect;

  // Turns on the pill at `index` and every other off (none for an index
  // outside the pills). Does not call onSelect.
  void select(int index);
  // The pills' action: select, then onSelect.
  void pillClicked(int index);
  // The pill that is on; none when none is.
  std::optional<int> selected() const;

  const std::vector<std::shared_ptr<SectionPill>>& pills() const { return pills_; }

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
  void layout() override;

 private:
  std::shared_ptr<View> border_;
  std::vector<std::shared_ptr<SectionPill>> pills_;
};

}  // namespace gp
