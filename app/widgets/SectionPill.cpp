/*
 * Turns a tab button into a pill of fixed height whose width stays what the base button measures;
 * the frame is sized last, after the font is set.
 */
#include "app/widgets/SectionPill.h"

#include "app/settings/Theme.h"

namespace gp {

SectionPill::SectionPill(WidgetContext& ctx, const std::string& text, int index)
    : TabItemButton(ctx, "", text, index) {
  layer()->name = "sectionPill";
  layer()->cornerRadius = kCornerRadius;
  label().setFont(Theme::rounded(kFontSize, FontWeight::Semibold));
  setFrameSize(intrinsicContentSize());
}

Size SectionPill::intrinsicContentSize() const { return {TabItemButton::intrinsicContentSize().width, kHeight}; }

}  // namespace gp
