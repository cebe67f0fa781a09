/*
 * Stacks the theme chooser from top to bottom: title and wrapped subtitle, a two-column grid of
 * theme tiles, and a line naming the status palette with a button to change it. Clicks are passed
 * on through onPick and onEditColors; the chooser itself writes no setting. heightForWidth and
 * layout walk the same stack separately, sharing gridTop and rowHeight, so a spacing changed in
 * one must be changed in the other or the height no longer fits the content.
 */
#include "app/settingswindow/ThemeChooserCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settings/ThemeRegistry.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kFirstRowGap = 10;
constexpr double kRowGap = 8;
constexpr double kChooserLineGap = 10;
constexpr double kChooserBottom = 12;

}  // namespace

ThemeChooserCard::ThemeChooserCard(WidgetContext& ctx)
    : ctx_(ctx), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      line_(std::make_shared<View>()), change_(std::make_shared<Button>()) {
  const AppSettings& s = ctx.settings();
  layer()->name = "themeChooser";
  setIdentifier("themeChooser");
  setFlipped(true);
  addSubview(card_);
  title_ = std::make_shared<Label>(L(s, "外观主题", "Appearance theme"));
  title_->setFont(Theme::rounded(14, FontWeight::Semibold));
  title_->setTextColor(colors::kLabel);
  // Never cut: a narrow card or a long translation wraps it.
  subtitle_ = std::make_shared<WrappingLabel>(L(s, "整套底色、圆角、材质与状态色；切换后窗口会重建一次",
                                        "A whole palette — surfaces, radii, material, status colors; switching "
                                        "rebuilds the windows once"));
  subtitle_->setFont(Theme::font(11.5));
  subtitle_->setTextColor(colors::kSecondaryLabel);
  addSubview(title_);
  addSubview(subtitle_);
  // Read once: the tile marked as in use keeps its mark for this chooser's lifetime, and a new
  // choice shows when the chooser is built anew.
  const std::string current = s.themeID();
  for (const auto& theme : ThemeRegistry::all()) {
    auto choice = std::make_shared<ThemeChoiceCard>(ctx, theme, theme.id == current);
    choice->onClick = [this, id = theme.id] {  // the choices live inside the chooser
      if (onPick) onPick(id);
    };
    choices_.push_back(choice);
    addSubview(choice);
  }
  line_->layer()->name = "paletteLine";
  line_->layer()->cornerRadius = 9;
  line_->layer()->borderWidth = 1;
  line_->layer()->masksToBounds = true;
  lineLabel_ = std::make_shared<Label>();
  lineLabel_->setFont(Theme::font(11));
  lineLabel_->setTextColor(colors::kSecondaryLabel);
  lineLabel_->setTruncation(TruncationMode::Tail);
  change_->setBordered(false);
  change_->setImagePosition(ImagePosition::NoImage);
  change_->setIdentifier("editColors");
  change_->setAttributedTitle(
      AttributedString(L(s, "更改", "Change"), TextStyle::dynamic(Theme::rounded(11, FontWeight::Semibold),
                                                                 colors::kControlAccent)));
  change_->setAction([this](Control&) {
    if (onEditColors) onEditColors();
  });
  line_->addSubview(lineLabel_);
  line_->addSubview(change_);
  addSubview(line_);
  refreshPaletteLine();
}

// Takes the palette's name from currentPaletteName, or the follow-theme wording while that is not
// set. The constructor already calls this, so an owner that sets the callback afterwards must call
// it again for the name to show.
void ThemeChooserCard::refreshPaletteLine() {
  const AppSettings& s = ctx_.settings();
  lineLabel_->setText(L(s, "状态颜色：", "Status colors: ") +
                      (currentPaletteName ? currentPaletteName() : L(s, "跟随主题", "Follow theme")));
  line_->setNeedsLayout();
}

// The 9 and the 2 are the offsets layout gives the title and subtitle, and must stay equal to
// them.
double ThemeChooserCard::gridTop(double width) const {
  return 9 + title_->intrinsicContentSize().height + 2 +
         subtitle_->heightForWidth(std::max(0.0, width - 2 * Theme::inset));
}

double ThemeChooserCard::rowHeight(std::size_t row, double width) const {
  // Both cards of a row as tall as the taller one needs (a long description wraps).
  const double column = std::max(0.0, width / 2 - 4 - Theme::inset);
  double h = 0;
  // The min keeps an odd last row in range: with five tiles, row 2 looks at index 4 alone.
  for (std::size_t i = 2 * row; i < std::min(choices_.size(), 2 * row + 2); ++i)
    h = std::max(h, choices_[i]->heightForWidth(column));
  return h;
}

double ThemeChooserCard::heightForWidth(double width) const {
  const std::size_t rows = (choices_.size() + 1) / 2;
  double y = gridTop(width);
  // Rows of 100, 100 and 128 add 10 + 2 * 8 + 328 = 354 below gridTop.
  if (rows > 0) y += kFirstRowGap + static_cast<double>(rows - 1) * kRowGap;
  for (std::size_t r = 0; r < rows; ++r) y += rowHeight(r, width);
  return y + kChooserLineGap + kLineHeight + kChooserBottom;
}

void ThemeChooserCard::updateLayer() {
  line_->layer()->backgroundColor = resolve(Theme::barTrack(ctx_.settings()));
  line_->layer()->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

void ThemeChooserCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  const double inner = std::max(0.0, w - 2 * Theme::inset);
  card_->setFrame(bounds());
  const Size t = title_->intrinsicContentSize();
  title_->setFrame(Rect::make(Theme::inset, 9, std::min(t.width, inner), t.height));
  subtitle_->setFrame(Rect::make(Theme::inset, title_->frame().maxY() + 2, inner, subtitle_->heightForWidth(inner)));
  double rowTop = gridTop(w), rowH = 0;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const bool left = i % 2 == 0;
    if (left) {
      // rowH still holds the row above here, so it must be added before it is replaced below. With
      // gridTop at 50 and a first row of 100, the rows start at 60 and 168.
      rowTop += (i == 0 ? kFirstRowGap : rowH + kRowGap);
      rowH = rowHeight(i / 2, w);
    }
    const double x0 = left ? Theme::inset : w / 2 + 4;
    const double x1 = left ? w / 2 - 4 : w - Theme::inset;
    choices_[i]->setFrame(Rect::make(x0, rowTop, std::max(0.0, x1 - x0), rowH));
  }
  const double lineTop = (choices_.empty() ? gridTop(w) : rowTop + rowH) + kChooserLineGap;
  line_->setFrame(Rect::make(Theme::inset, lineTop, inner, kLineHeight));
  const Size b = change_->intrinsicContentSize();
  // Placed in line_'s own coordinates, and before the label, whose width is cut to end 8 short of
  // the button. With inner at 300 and a button of 40, the button starts at 251 and the label gets
  // at most 232.
  change_->setFrame(Rect::make(inner - 9 - b.width, (kLineHeight - b.height) / 2, b.width, b.height));
  const Size l = lineLabel_->intrinsicContentSize();
  lineLabel_->setFrame(Rect::make(11, (kLineHeight - l.height) / 2,
                                  std::max(0.0, std::min(l.width, change_->frame().minX() - 8 - 11)), l.height));
}

}  // namespace gp
