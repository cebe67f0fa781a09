/*
 * Builds the whole look in the constructor, so the accent is the one the settings hold at that
 * moment.
 */
#include "app/widgets/TextButton.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"

namespace gp {

TextButton::TextButton(WidgetContext& ctx, const std::string& title) {
  setBordered(false);
  setImagePosition(ImagePosition::NoImage);
  layer()->name = "textButton";
  const DynamicColor accent = Status::accent(SessionStatus::working, ctx.settings());
  setAttributedTitle(
      AttributedString(title, TextStyle::dynamic(Theme::font(kFontSize, FontWeight::Semibold), accent)));
  setContentHuggingPriority(priority::kRequired, LayoutAxis::Horizontal);
  // Comes after the title and its font are set, since the intrinsic size is measured from them.
  setFrameSize(intrinsicContentSize());
}

}  // namespace gp
