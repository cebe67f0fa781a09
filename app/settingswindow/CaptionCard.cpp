/*
 * Builds the card's parts once, then drives them from the settings. A pick writes its setting and
 * calls repaint(), which reads the settings back, marks the chosen cells and hides or shows the
 * lower half. All geometry comes from flow(): heightForWidth() uses its totals and layout() its
 * frames, so the reported height and the placed parts agree for the same width.
 */
#include "app/settingswindow/CaptionCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/CardLabel.h"
#include "app/settingswindow/CaptionMini.h"
#include "app/settingswindow/EnumChoices.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

using Style = AppSettings::CaptionStyle;
using Duration = AppSettings::CaptionDuration;

// These arrays fix the cell order: the constructor adds one cell per entry and repaint() pairs
// cell i with entry i, so the bars must hold nothing else.
constexpr auto kStyles = prefs::allCases<Style>();
constexpr auto kDurations = prefs::allCases<Duration>();

}  // namespace

CaptionCard::CaptionCard(WidgetContext& ctx)
    : ctx_(ctx), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      styleBar_(std::make_shared<SegBar>(ctx)), durationBar_(std::make_shared<SegBar>(ctx)),
      clickSwitch_(std::make_shared<Switch>()) {
  AppSettings& s = ctx.settings();
  layer()->name = "captionCard";
  setIdentifier("caption");
  setFlipped(true);
  title_ = cardLabel(L(s, "标签", "Caption"), Theme::rounded(14, FontWeight::Semibold), colors::kLabel);
  subtitle_ = wrappingCardLabel(L(s, "跳转 / 点击终端时在落点弹出的会话标签", "The session label that pops at the jump target"),
                                Theme::font(11.5), colors::kSecondaryLabel);
  durationTitle_ = cardLabel(L(s, "停留时间", "Caption duration"), Theme::rounded(13, FontWeight::Medium), colors::kLabel);
  durationNote_ = wrappingCardLabel(L(s, "标签多久后自动消失（与高亮圈独立）",
                                     "How long the caption stays (independent of the ring)"),
                                   Theme::font(11), colors::kTertiaryLabel);
  clickTitle_ = cardLabel(L(s, "点击终端时也显示", "Also show on terminal click"), Theme::rounded(13, FontWeight::Medium),
                      colors::kLabel);
  clickNote_ = wrappingCardLabel(L(s, "在编辑器里手动点进某个终端时弹出标签（与高亮圈独立）",
                                  "Pop the caption on a click into an editor's terminal (independent of the ring)"),
                                Theme::font(11), colors::kTertiaryLabel);
  styleBar_->setIdentifier("captionStyle");
  durationBar_->setIdentifier("captionDuration");
  clickSwitch_->setIdentifier("captionOnFocusClick");
  // The state is set before the action is attached, so building the card cannot write the setting
  // back through it. The action holds the settings by reference, so they must outlive the switch.
  clickSwitch_->setOn(s.captionOnFocusClick());
  clickSwitch_->setAction([&s](Control& c) { s.setCaptionOnFocusClick(static_cast<Switch&>(c).isOn()); });

  for (Style style : kStyles) {
    auto cell = std::make_shared<SegCell>(choices::caseTitle(style, s), std::make_shared<CaptionMini>(ctx, style), false);
    cell->onClick = [this, style] { pickStyle(style); };  // the cells live inside the card
    styleBar_->add(cell);
  }
  for (Duration d : kDurations) {
    auto cell = std::make_shared<SegCell>(choices::caseTitle(d, s), nullptr, true);
    cell->onClick = [this, d] { pickDuration(d); };
    durationBar_->add(cell);
  }
  addSubview(card_);
  for (const auto& v : std::vector<std::shared_ptr<View>>{title_, subtitle_, styleBar_}) addSubview(v);
  // The parts that repaint() hides together when the style is hidden. They stay subviews, so
  // folding only toggles their visibility.
  reveal_ = {durationTitle_, durationNote_, durationBar_, clickTitle_, clickNote_, clickSwitch_};
  for (const auto& v : reveal_) addSubview(v);
  // Comes last because it needs the filled bars and reveal_.
  repaint();
}

// Works from top to bottom, each part placed from the bottom edge of those above it. It places the
// lower half even while that is hidden, so the frames are ready when it is revealed. Widths are
// clamped at zero: a card 400 wide has 372 inside the insets, one narrower than 28 has none.
CaptionCard::Flow CaptionCard::flow(double width) const {
  const double x = Theme::inset;
  const double inner = std::max(0.0, width - 2 * x);
  Flow f;
  auto line = [&](const Label& l, double top, double room) {
    const Size sz = l.intrinsicContentSize();
    return Rect::make(x, top, std::max(0.0, std::min(sz.width, room)), sz.height);
  };
  auto wrapped = [&](const WrappingLabel& l, double top, double room) {
    return Rect::make(x, top, room, l.heightForWidth(room));
  };
  // With one-line texts the parts keep their usual places (the bar at 46,
  // the durations at 150, the click line at 186); longer texts push them down.
  f.title = line(*title_, 9, inner);
  f.subtitle = wrapped(*subtitle_, f.title.maxY() + 2, inner);
  // A subtitle ending at 42 leaves the bar at 46, since 45 is less; one ending at 56 moves it to
  // 59.
  f.styleBar = Rect::make(x, std::max(46.0, f.subtitle.maxY() + 3), inner, styleBar_->heightForWidth(inner, 62));
  // Adds 12 below the bar: one 62 high at 46 ends at 108, which gives exactly the collapsed 120.
  f.collapsed = f.styleBar.maxY() + kCollapsedHeight - 108;
  f.durationTitle = line(*durationTitle_, f.styleBar.maxY() + 10, inner);
  f.durationNote = wrapped(*durationNote_, f.durationTitle.maxY() + 1, inner);
  // The note's line box may reach a point into the bar; its ink does not.
  f.durationBar = Rect::make(x, std::max(f.styleBar.maxY() + 42, f.durationNote.maxY() - 1), inner,
                             durationBar_->heightForWidth(inner, 30));
  const Size sw = Switch::kSize;
  // Keeps the click texts clear of the switch, with a gap of 10.
  const double textRoom = std::max(0.0, inner - sw.width - 10);
  f.clickTitle = line(*clickTitle_, f.durationBar.maxY() + 6, textRoom);
  f.clickNote = wrapped(*clickNote_, f.clickTitle.maxY() + 1, textRoom);
  // Centres the switch on the two click texts, but no higher than 16 below the title's top, so
  // short texts do not pull it up.
  const double switchMid = std::max(f.clickTitle.minY() + 16, (f.clickTitle.minY() + f.clickNote.maxY()) / 2);
  f.clickSwitch = Rect::make(width - x - sw.width, switchMid - sw.height / 2, sw.width, sw.height);
  // Taller than usual by the lines the click texts wrap to beyond one each.
  const double oneLine = clickTitle_->intrinsicContentSize().height + 1 + clickNote_->heightForWidth(1e6);
  // With the duration bar ending at 180 the fixed part is 180 + 56 = 236. If the note is 14 high
  // on one line and 28 when wrapped, the card grows by the extra 14.
  f.expanded = f.durationBar.maxY() + (kExpandedHeight - 180) + std::max(0.0, f.clickNote.maxY() - f.clickTitle.minY() - oneLine);
  return f;
}

double CaptionCard::heightForWidth(double width) const {
  const Flow f = flow(width);
  // The constants act as minimums, so compact texts never shrink the card below its usual height.
  return expanded_ ? std::max(kExpandedHeight, f.expanded) : std::max(kCollapsedHeight, f.collapsed);
}

// The setting must be written first, because repaint() reads the style from it. Picking the
// current style again still calls onStylePicked, which may be empty.
void CaptionCard::pickStyle(AppSettings::CaptionStyle style) {
  ctx_.settings().setCaptionStyle(style);
  repaint();
  if (onStylePicked) onStylePicked();
}

void CaptionCard::pickDuration(AppSettings::CaptionDuration duration) {
  ctx_.settings().setCaptionDuration(duration);
  repaint();
}

void CaptionCard::repaint() {
  const AppSettings& s = ctx_.settings();
  const Style style = s.captionStyle();
  const Duration duration = s.captionDuration();
  for (std::size_t i = 0; i < styleBar_->cells().size(); ++i) styleBar_->cells()[i]->paint(kStyles[i] == style);
  for (std::size_t i = 0; i < durationBar_->cells().size(); ++i) durationBar_->cells()[i]->paint(kDurations[i] == duration);
  const bool expanded = style != Style::hidden;
  // Runs on each repaint, not just on a change, so the visibility holds from the first call in the
  // constructor.
  for (const auto& v : reveal_) v->setHidden(!expanded);
  if (expanded != expanded_) {
    // Updated before the callback, so a handler that asks heightForWidth() gets the new height. As
    // expanded_ starts true, a card built with the style hidden flips it during construction, and
    // its owner must ask for the height afterwards.
    expanded_ = expanded;
    if (heightDidChange) heightDidChange();
  }
  setNeedsLayout();
}

void CaptionCard::layout() {
  View::layout();
  card_->setFrame(bounds());
  const Flow f = flow(bounds().size.width);
  title_->setFrame(f.title);
  subtitle_->setFrame(f.subtitle);
  styleBar_->setFrame(f.styleBar);
  durationTitle_->setFrame(f.durationTitle);
  durationNote_->setFrame(f.durationNote);
  durationBar_->setFrame(f.durationBar);
  clickSwitch_->setFrame(f.clickSwitch);
  clickTitle_->setFrame(f.clickTitle);
  clickNote_->setFrame(f.clickNote);
}

}  // namespace gp
