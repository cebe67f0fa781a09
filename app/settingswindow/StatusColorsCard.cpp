/*
 * Three fields drive the card: `selection_` (the palette in use, or none for Custom),
 * `customExpanded_` and `editing_` (the status being tuned). Click handlers write the settings,
 * adjust these fields and call `changed`, which repaints and, where needed, reports a new height.
 * `repaint` sets visibility and rebuilds the editor; `updateLayer` then applies colours and
 * `layout` places the views. The height functions are shared by measuring and layout, so the two
 * must keep using them together.
 */
#include "app/settingswindow/StatusColorsCard.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ColorHex.h"
#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/CardLabel.h"
#include "app/settingswindow/ChoiceTileLook.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ShareWidths.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kColorsInset = Theme::inset;
constexpr double kColorsBottom = 12;
constexpr double kHeaderGap = 3;  // between the subtitle and the palettes
constexpr double kStripDot = 14;
// Eight points below the second chip row: `layout` puts the rows at 50 and 88, and a chip 30 high
// there ends at 118.
constexpr double kEditorTop = 126;
constexpr double kEditorHeight = 68;

// A radius of half the size makes the square view a circle, so a new size needs a new radius as
// well.
std::shared_ptr<View> dotView(double size, const char* name) {
  auto v = std::make_shared<View>();
  v->layer()->name = name;
  v->layer()->cornerRadius = size / 2;
  v->setFrameSize({size, size});
  return v;
}

}  // namespace

// Builds every view once; later changes hide, recolour or move them, and only the swatches are
// recreated. Order matters, as later subviews lie above earlier ones: the glass card goes in
// first, behind everything else.
StatusColorsCard::StatusColorsCard(WidgetContext& ctx, Application& app)
    : ctx_(ctx), app_(app), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)) {
  const AppSettings& s = ctx.settings();
  layer()->name = "statusColorsCard";
  setIdentifier("statusColors");
  setFlipped(true);
  addSubview(card_);
  title_ = cardLabel(L(s, "状态颜色", "Status colors"), Theme::rounded(14, FontWeight::Semibold), colors::kLabel, "title");
  subtitle_ = wrappingCardLabel(L(s, "选一套配色，或点「自定义」逐状态调色；与主题相互独立，任意组合都行",
                                  "Pick a palette, or open Custom to tune each status; independent of the theme"),
                                Theme::font(11.5), colors::kSecondaryLabel, "subtitle");
  addSubview(title_);
  addSubview(subtitle_);

  const std::string inUse = "✓ " + L(s, "使用中", "In use");
  const std::vector<ColorPalette> palettes = statuscolors::palettes(s);
  paletteCount_ = static_cast<int>(palettes.size());
  // The tile index equals the position in `statuscolors::palettes`, and the click handler, the
  // check marks and the painting all rely on it.
  for (int i = 0; i < paletteCount_; ++i) {
    auto card = std::make_shared<ThemeCard>(palettes[static_cast<std::size_t>(i)].name, inUse);
    card->onClick = [this, i] { paletteClicked(i); };  // the tile lives inside the card
    paletteCards_.push_back(card);
    addSubview(card);
  }

  // The Custom area.
  custom_ = std::make_shared<View>();
  custom_->setFlipped(true);
  custom_->layer()->name = "customArea";
  custom_->layer()->cornerRadius = 10;
  custom_->layer()->masksToBounds = true;
  addSubview(custom_);
  customTitle_ = cardLabel(L(s, "自定义", "Custom"), Theme::rounded(12, FontWeight::Semibold), colors::kLabel, "customTitle");
  customCheck_ = cardLabel(inUse, Theme::font(10, FontWeight::Medium), colors::kControlAccent, "inUse");
  chevron_ = cardLabel("▸", Theme::font(10), colors::kTertiaryLabel, "chevron");
  custom_->addSubview(customTitle_);
  custom_->addSubview(customCheck_);
  for (std::size_t k = 0; k < AppSettings::statusColorStatuses().size(); ++k) {
    strip_.push_back(dotView(kStripDot, "stripDot"));
    custom_->addSubview(strip_.back());
  }
  custom_->addSubview(chevron_);
  // An empty view added over the title, check, strip and chevron, so a click anywhere on that line
  // opens or closes the area. The chips come later and lie below it.
  customHeader_ = std::make_shared<View>();
  customHeader_->layer()->name = "customHeader";
  customHeader_->addGestureRecognizer(
      std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) { customHeaderClicked(); }));
  custom_->addSubview(customHeader_);
  for (SessionStatus st : AppSettings::statusColorStatuses()) {
    auto chip = std::make_shared<StatusChip>(st, statuscolors::statusName(st, s));
    chip->onClick = [this, st] { chipClicked(st); };
    chips_[st] = chip;
    custom_->addSubview(chip);
  }
  editor_ = std::make_shared<View>();
  editor_->setFlipped(true);
  editor_->layer()->name = "colorEditor";
  editor_->layer()->cornerRadius = 10;
  editor_->layer()->borderWidth = 1;
  editorTitle_ = cardLabel("", Theme::font(11), colors::kSecondaryLabel, "editorTitle");
  swatchRow_ = std::make_shared<View>();
  swatchRow_->setFlipped(true);
  swatchRow_->layer()->name = "swatchRow";
  reset_ = std::make_shared<Button>();
  reset_->setBordered(false);
  reset_->setImagePosition(ImagePosition::NoImage);
  reset_->setIdentifier("resetColor");
  reset_->setAttributedTitle(AttributedString(
      "⟲ " + L(s, "默认", "Default"), TextStyle::dynamic(Theme::font(11), colors::kSecondaryLabel)));
  reset_->setFrameSize(reset_->intrinsicContentSize());
  reset_->setAction([this](Control&) { resetEditingStatus(); });
  editor_->addSubview(editorTitle_);
  editor_->addSubview(swatchRow_);
  editor_->addSubview(reset_);  // above the swatch row, whose room it may share
  custom_->addSubview(editor_);

  // Last, because `repaint` touches the tiles, chips, editor and chevron, which must all exist by
  // then.
  selection_ = statuscolors::matchingPalette(s, effectiveAppearance());
  repaint();
}

// `layout` places the title and subtitle with the same 9 and 2, so change them in both places. A
// title 17 high with a subtitle 28 high ends at 9 + 17 + 2 + 28 = 56, which asks for 59; `kHeader`
// is the least it can be.
double StatusColorsCard::headerHeight(double width) const {
  // The palettes start below the subtitle however many lines it wraps to.
  const double subtitleBottom = 9 + title_->intrinsicContentSize().height + 2 +
                                subtitle_->heightForWidth(std::max(0.0, width - 2 * kColorsInset));
  return std::max(kHeader, subtitleBottom + kHeaderGap);
}

double StatusColorsCard::paletteGridHeight(double width) const {
  // Two tiles to a row, rounded up: 7 palettes take 4 rows. Dividing by 2.0 keeps the half that an
  // integer division would lose along with the last tile's row.
  return std::ceil(paletteCount_ / 2.0) * kPaletteRow + headerHeight(width);
}

// Editing is tested first because it implies open chips and needs the most parts on show.
double StatusColorsCard::customHeight() const {
  if (editing_) return kCustomEditing;
  return customExpanded_ ? kCustomChips : kCustomClosed;
}

double StatusColorsCard::heightForWidth(double width) const {
  return paletteGridHeight(width) + customHeight() + kColorsBottom;
}

// Fetches the list again, so the name is in the current language. An index past the end of a
// shorter list reads as Custom.
std::string StatusColorsCard::selectionName() const {
  const AppSettings& s = ctx_.settings();
  if (!selection_) return L(s, "自定义", "Custom");
  const std::vector<ColorPalette> palettes = statuscolors::palettes(s);
  const auto i = static_cast<std::size_t>(*selection_);
  return i < palettes.size() ? palettes[i].name : L(s, "自定义", "Custom");
}

// ---- Clicks ----

void StatusColorsCard::paletteClicked(int index) {
  // Stores the clicked index directly instead of calling `matchingPalette`, which could return
  // "Follow theme" for a theme palette with the same colours. Leaving the editor and closing the
  // colour panel go together: the panel has no status left to write to.
  const std::vector<ColorPalette> palettes = statuscolors::palettes(ctx_.settings());
  if (index < 0 || index >= static_cast<int>(palettes.size())) return;
  ctx_.settings().setUserColors(statuscolors::paletteColors(palettes[static_cast<std::size_t>(index)]));
  selection_ = index;
  customExpanded_ = false;
  editing_.reset();
  app_.sharedColorPanel().close();
  changed(true);
}

void StatusColorsCard::customHeaderClicked() {
  // The area counts as open while either field says so, hence both are cleared on closing.
  const bool open = customExpanded_ || editing_;
  if (open) {
    customExpanded_ = false;
    editing_.reset();
    app_.sharedColorPanel().close();
  } else {
    customExpanded_ = true;
    // Opening alone selects Custom, before any colour has changed: the palette's check mark goes
    // and the Custom one appears.
    selection_.reset();
  }
  changed(true);
}

// A second click on the same chip closes the editor but leaves the chips showing, because
// `customExpanded_` stays true. Clicking another chip moves the editor over and leaves the colour
// panel open, whose next change then goes to the newly edited status.
void StatusColorsCard::chipClicked(SessionStatus status) {
  if (editing_ == status) {
    editing_.reset();
  } else {
    editing_ = status;
  }
  if (editing_) {
    customExpanded_ = true;
  } else {
    app_.sharedColorPanel().close();
  }
  changed(true);
}

// Any manual colour means Custom, even if the result happens to equal a palette. The height
// depends on the open state alone, so no height change is reported.
void StatusColorsCard::presetClicked(SessionStatus status, const Color& color) {
  ctx_.settings().setUserColor(color, status);
  selection_.reset();
  changed(false);
}

void StatusColorsCard::colorPanelChanged(const Color& color) {
  // The shared panel may still deliver a change after editing has ended; it is ignored, as there
  // is no status to apply it to.
  if (!editing_) return;
  ctx_.settings().setUserColor(color, *editing_);
  selection_.reset();
  changed(false);
}

void StatusColorsCard::resetEditingStatus() {
  AppSettings& s = ctx_.settings();
  // Storing none removes the user's colour for this status, so the theme's shows again.
  if (editing_) s.setUserColor(std::nullopt, *editing_);
  const Appearance a = effectiveAppearance();
  // Compares resolved colours: resetting the last status that differed puts "Follow theme" back in
  // use, while one other custom colour keeps it at Custom.
  if (statuscolors::effectiveKeys(s, a) == statuscolors::themeKeys(s, a)) {
    selection_ = 0;
  } else {
    selection_.reset();
  }
  changed(true);
}

void StatusColorsCard::openColorPanel() {
  if (!editing_) return;
  ColorPanel& panel = app_.sharedColorPanel();
  // The panel belongs to the application and can outlive this card, so its action is bound through
  // `weak_` and not a plain `this`.
  panel.setAction(weak_.bind([](StatusColorsCard& card, Color c) { card.colorPanelChanged(c); }));
  // Starts from the colour now shown for the status, whether it comes from the user or the theme.
  panel.setColor(resolve(Status::accent(*editing_, ctx_.settings())));
  panel.setContinuous(true);
  panel.makeKeyAndOrderFront();
}

// The handlers must have updated all three fields before calling this. The callback runs after the
// repaint, so an owner that measures the card then finds the new state.
void StatusColorsCard::changed(bool heightMayChange) {
  repaint();
  if (heightMayChange && heightDidChange) heightDidChange();
}

// ---- Repaint ----

void StatusColorsCard::repaint() {
  const bool open = customExpanded_ || editing_;
  for (auto& [st, chip] : chips_) chip->setHidden(!open);
  editor_->setHidden(!editing_);
  chevron_->setText(open ? "▾" : "▸");
  // `selection_` decides both kinds of mark, so Custom and a palette can't be marked together. In
  // the loop below an empty optional differs from every index, which hides all the palette marks.
  customCheck_->setHidden(selection_.has_value());
  for (std::size_t i = 0; i < paletteCards_.size(); ++i) {
    paletteCards_[i]->check().setHidden(selection_ != static_cast<int>(i));
    paletteCards_[i]->setNeedsLayout();  // the name takes the mark's room while it hides
  }
  // Rebuilding on each repaint moves the ring to the swatch now in use; while nothing is edited
  // the old swatches stay in the hidden editor.
  if (editing_) rebuildEditor(*editing_);
  setNeedsDisplay();
  setNeedsLayout();
  if (onRepaint) onRepaint();
}

void StatusColorsCard::rebuildEditor(SessionStatus status) {
  const AppSettings& s = ctx_.settings();
  editorTitle_->setText(statuscolors::statusName(status, s) + " · " + L(s, "预设", "Presets"));
  // Detached from the row first: clearing the vector alone would leave the old swatches as
  // subviews beneath the new ones.
  for (auto& sw : swatches_) sw->removeFromSuperview();
  swatches_.clear();
  const std::string current = statuscolors::hexKey(resolve(Status::accent(status, s)));
  for (const std::string& text : statuscolors::presets(status)) {
    auto color = colorFromHex(text);
    if (!color) continue;
    // Marked by comparing texts in lower case, so a colour picked in the panel that equals a
    // preset marks that preset too.
    auto sw = std::make_shared<ColorSwatch>(*color, statuscolors::hexKey(text) == current, false);
    sw->onClick = weak_.bind([status, c = *color](StatusColorsCard& card) { card.presetClicked(status, c); });
    swatches_.push_back(sw);
  }
  // Comes last and has no colour of its own; it opens the colour panel for values outside the
  // presets.
  auto rainbow = std::make_shared<ColorSwatch>(std::nullopt, false, true);
  rainbow->setToolTip(L(s, "自定义…", "Custom…"));
  rainbow->onClick = weak_.bind([](StatusColorsCard& card) { card.openColorPanel(); });
  swatches_.push_back(rainbow);
  for (auto& sw : swatches_) swatchRow_->addSubview(sw);
  swatchRow_->setNeedsLayout();
}

// Layer colours are plain values, so dynamic ones are resolved here for the current appearance and
// must be resolved again whenever it changes.
void StatusColorsCard::updateLayer() {
  const AppSettings& s = ctx_.settings();
  const auto& statuses = AppSettings::statusColorStatuses();
  for (auto& [st, chip] : chips_) {
    const Color e = resolve(Status::accent(st, s));
    chip->layer()->backgroundColor = e.withAlpha(0.15);
    chip->label().setTextColor(DynamicColor::fixed(e));
    chip->dot().layer()->backgroundColor = e;
    chip->layer()->borderWidth = editing_ == st ? 1.5 : 0;
    chip->layer()->borderColor = resolve(colors::kLabel.withAlpha(0.55));
  }
  const std::vector<ColorPalette> palettes = statuscolors::palettes(s);
  for (std::size_t i = 0; i < paletteCards_.size() && i < palettes.size(); ++i) {
    ThemeCard& card = *paletteCards_[i];
    paintChoiceTile(card, selection_ == static_cast<int>(i), s);
    for (std::size_t k = 0; k < card.dots().size() && k < statuses.size(); ++k) {
      std::optional<Color> c;
      if (palettes[i].colors) {
        if (k < palettes[i].colors->size()) c = colorFromHex((*palettes[i].colors)[k]);
      } else {
        // Previews the theme's own colour, not the effective one, so the "Follow theme" tile looks
        // the same whatever colours the user has set.
        c = resolve(Status::defaultAccent(statuses[k], s));
      }
      // Without a readable colour the dot keeps the one it had.
      if (c) card.dots()[k]->layer()->backgroundColor = *c;
    }
  }
  paintChoiceTile(*custom_, !selection_, s);
  for (std::size_t k = 0; k < strip_.size() && k < statuses.size(); ++k) {
    // The strip shows the effective colours, so it mirrors the palette in use as well as custom
    // ones.
    strip_[k]->layer()->backgroundColor = resolve(Status::accent(statuses[k], s));
  }
  editor_->layer()->backgroundColor = Color::white(0, 0.15);
  editor_->layer()->borderColor = resolve(Theme::hairline(s));
}

// ---- Layout ----

void StatusColorsCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  card_->setFrame(bounds());
  const Size t = title_->intrinsicContentSize();
  title_->setFrame(Rect::make(kColorsInset, 9, std::min(t.width, w - 2 * kColorsInset), t.height));
  const double inner = std::max(0.0, w - 2 * kColorsInset);
  subtitle_->setFrame(Rect::make(kColorsInset, 9 + t.height + 2, inner, subtitle_->heightForWidth(inner)));
  const double header = headerHeight(w);

  // The columns end and start 4 points either side of the middle: at width 400 the left one stops
  // at 196 and the right one begins at 204. Tile 3 lands in row 1, on the right.
  for (std::size_t i = 0; i < paletteCards_.size(); ++i) {
    const double row = static_cast<double>(i / 2);
    const bool left = i % 2 == 0;
    const double x0 = left ? kColorsInset : w / 2 + 4;
    const double x1 = left ? w / 2 - 4 : w - kColorsInset;
    paletteCards_[i]->setFrame(Rect::make(x0, header + row * kPaletteRow, std::max(0.0, x1 - x0), ThemeCard::kHeight));
  }

  const double cw = std::max(0.0, w - 2 * kColorsInset);
  custom_->setFrame(Rect::make(kColorsInset, paletteGridHeight(w), cw, customHeight()));
  const Size ct = customTitle_->intrinsicContentSize();
  customTitle_->setFrame(Rect::make(12, 23 - ct.height / 2, ct.width, ct.height));
  const Size ck = customCheck_->intrinsicContentSize();
  // Placed even while hidden, so the strip after it doesn't shift when the check mark comes and
  // goes. The whole header line is centred on 23.
  customCheck_->setFrame(Rect::make(customTitle_->frame().maxX() + 8, 23 - ck.height / 2, ck.width, ck.height));
  double x = customCheck_->frame().maxX() + 8;
  for (auto& dot : strip_) {
    dot->setFrame(Rect::make(x, 23 - kStripDot / 2, kStripDot, kStripDot));
    x += kStripDot + 5;
  }
  const Size cv = chevron_->intrinsicContentSize();
  chevron_->setFrame(Rect::make(cw - 12 - cv.width, 23 - cv.height / 2, cv.width, cv.height));
  customHeader_->setFrame(Rect::make(0, 0, cw, kHeader));

  // Three columns, equal unless a name needs more room than its share.
  const auto& statuses = AppSettings::statusColorStatuses();
  std::vector<double> needs(3, 0);
  // Each column is as wide as its widest chip needs; statuses 0 and 3 share the first one. `at`
  // throws for a missing chip, so the constructor has to make one for every status listed.
  for (std::size_t k = 0; k < statuses.size(); ++k) needs[k % 3] = std::max(needs[k % 3], chips_.at(statuses[k])->fittingWidth());
  // Takes off 11 at either side and two gaps of 8. An area 338 wide leaves 300, or 100 per column
  // when shared equally; chip 4 then sits at x = 11 + 100 + 8 = 119 and y = 88.
  const std::vector<double> columns = shareWidths(needs, cw - 22 - 16);
  for (std::size_t k = 0; k < statuses.size(); ++k) {
    double left = 11;
    for (std::size_t c = 0; c < k % 3; ++c) left += columns[c] + 8;
    const double row = static_cast<double>(k / 3);
    chips_.at(statuses[k])->setFrame(Rect::make(left, 50 + row * 38, columns[k % 3], StatusChip::kHeight));
  }

  editor_->setFrame(Rect::make(11, kEditorTop, std::max(0.0, cw - 22), kEditorHeight));
  const Size et = editorTitle_->intrinsicContentSize();
  // From here on the coordinates are the editor's own: it is 22 narrower than the Custom area and
  // keeps 12 free on each side.
  const double rowW = std::max(0.0, cw - 22 - 24);
  const double rowTop = 8 + et.height + 4;
  swatchRow_->setFrame(Rect::make(12, rowTop, rowW, ColorSwatch::kSize));
  double sx = 0;
  for (auto& sw : swatches_) {
    sw->setFrame(Rect::make(sx, 0, ColorSwatch::kSize, ColorSwatch::kSize));
    sx += ColorSwatch::kSize + 8;
  }
  // The reset button ends the swatch row where it fits after the swatches;
  // in a narrower card it goes up to the title's line, at its right.
  const Size r = reset_->intrinsicContentSize();
  // `sx` already includes the 8 points after the last swatch, so the button counts as fitting only
  // with that gap kept.
  const bool besideSwatches = sx + r.width <= rowW;
  const double resetTop = besideSwatches ? rowTop + (ColorSwatch::kSize - r.height) / 2 : 8 + (et.height - r.height) / 2;
  reset_->setFrame(Rect::make(12 + rowW - r.width, resetTop, r.width, r.height));
  // Beside the swatches the button leaves the title the full row, since 46 is 22 + 24. On the
  // title's line it takes its own width and a gap of 8: a row of 200 and a button of 50 leave 142.
  const double titleRoom = besideSwatches ? cw - 46 : rowW - r.width - 8;
  editorTitle_->setFrame(Rect::make(12, 8, std::min(et.width, std::max(0.0, titleRoom)), et.height));
}

}  // namespace gp
