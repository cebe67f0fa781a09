#pragma once
// One pill of a bar of section pills: a label-only tab, 28 points high with
// a 7-point continuous corner and a 12-point label, in the "working" accent
// on the accent wash when selected, on the card fill when hovered, plain
// otherwise. The whole pill is one click target.
#include <string>

#include "app/widgets/TabItemButton.h"

namespace gp {

class SectionPill : public TabItemButton {
 public:
  static constexpr double kHeight = 28;
  static constexpr double kCornerRadius = 7;
  static constexpr double kFontSize = 12;

  SectionPill(WidgetContext& ctx, const std::string& text, int index);

  Size intrinsicContentSize() const override;
};

}  // namespace gp
