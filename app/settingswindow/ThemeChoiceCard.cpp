/*
 * Builds one theme tile whose texts are picked through the settings once, at construction, and
 * whose look is painted by paintChoiceTile from the selection and the settings. The name and
 * description hang from the top and the miniature from the bottom, so extra height given by a
 * taller neighbour falls between them.
 */
#include "app/settingswindow/ThemeChoiceCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/ChoiceTileLook.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"

namespace gp {

ThemeChoiceCard::ThemeChoiceCard(WidgetContext& ctx, const ThemeSpec& theme, bool selected)
    : ctx_(ctx), id_(theme.id), selected_(selected), swatch_(std::make_shared<ThemeSwatch>(theme)) {
  const AppSettings& s = ctx.settings();
  layer()->name = "themeChoice";
  layer()->cornerRadius = 10;
  setIdentifier("theme." + theme.id);
  setFlipped(true);
  name_ = std::make_shared<Label>(L(s, theme.nameZH, theme.nameEN));
  name_->setFont(Theme::rounded(12, FontWeight::Semibold));
  name_->setTextColor(colors::kLabel);
  name_->setTruncation(TruncationMode::Tail);
  check_ = std::make_shared<Label>("✓ " + L(s, "使用中", "In use"));
  check_->setFont(Theme::font(10, FontWeight::Medium));
  check_->setTextColor(colors::kControlAccent);
  check_->setHidden(!selected);
  blurb_ = std::make_shared<WrappingLabel>(L(s, theme.blurbZH, theme.blurbEN));
  blurb_->setFont(Theme::font(11));
  blurb_->setTextColor(colors::kSecondaryLabel);
  for (const auto& v : std::vector<std::shared_ptr<View>>{name_, check_, blurb_, swatch_}) addSubview(v);
  addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    if (onClick) onClick();
  }));
}

double ThemeChoiceCard::heightForWidth(double width) const {
  const double inner = std::max(1.0, width - 22);
  // kHeight already holds one line, so only the excess is added; the height at 1e6 wide stands for
  // the unwrapped text. With lines of 14, a description wrapped to three gives 42 - 14 = 28 more,
  // so 128.
  return kHeight + std::max(0.0, blurb_->heightForWidth(inner) - blurb_->heightForWidth(1e6));
}

void ThemeChoiceCard::updateLayer() { paintChoiceTile(*this, selected_, ctx_.settings()); }

void ThemeChoiceCard::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size n = name_->intrinsicContentSize();
  const Size c = check_->intrinsicContentSize();
  check_->setFrame(Rect::make(size.width - 11 - c.width, 9 + (n.height - c.height) / 2, c.width, c.height));
  // The mark's width is set aside even while it is hidden, so a name is cut at the same place
  // whether or not its theme is in use. At 200 wide with a mark of 50, the mark starts at 139 and
  // the name gets at most 122.
  name_->setFrame(Rect::make(11, 9, std::max(0.0, std::min(n.width, check_->frame().minX() - 6 - 11)), n.height));
  const double inner = std::max(0.0, size.width - 22);
  blurb_->setFrame(Rect::make(11, name_->frame().maxY() + 2, inner, blurb_->heightForWidth(inner)));
  swatch_->setFrame(Rect::make(11, size.height - 10 - ThemeSwatch::kHeight, std::max(0.0, size.width - 22),
                               ThemeSwatch::kHeight));
}

}  // namespace gp
