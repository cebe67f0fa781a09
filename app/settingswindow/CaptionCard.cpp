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
  subtitle_ = cardLabel(L(s, "跳转 / 点击终端时在落点弹出的会话标签", "The session label that pops at the jump target"),
                    Theme::font(11.5), colors::kSecondaryLabel);
  durationTitle_ = cardLabel(L(s, "停留时间", "Caption duration"), Theme::rounded(13, FontWeight::Medium), colors::kLabel);
  durationNote_ = cardLabel(L(s, "标签多久后自动消失（与高亮圈独立）", "How long the caption stays (independent of the ring)"),
                        Theme::font(11), colors::kTertiaryLabel);
  clickTitle_ = cardLabel(L(s, "点击终端时也显示", "Also show on terminal click"), Theme::rounded(13, FontWeight::Medium),
                      colors::kLabel);
  clickNote_ = cardLabel(L(s, "手动点进某个 terminal 时弹出标签（与高亮圈独立）",
                       "Pop the caption when you click into a terminal (independent of the ring)"),
                     Theme::font(11), colors::kTertiaryLabel);
  styleBar_->setIdentifier("captionStyle");
  durationBar_->setIdentifier("captionDuration");
  clickSwitch_->setIdentifier("captionOnFocusClick");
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
  reveal_ = {durationTitle_, durationNote_, durationBar_, clickTitle_, clickNote_, clickSwitch_};
  for (const auto& v : reveal_) addSubview(v);
  repaint();
}

double CaptionCard::heightForWidth(double) const { return expanded_ ? kExpandedHeight : kCollapsedHeight; }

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
  for (const auto& v : reveal_) v->setHidden(!expanded);
  if (expanded != expanded_) {
    expanded_ = expanded;
    if (heightDidChange) heightDidChange();
  }
  setNeedsLayout();
}

void CaptionCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  const double inner = std::max(0.0, w - 2 * Theme::inset);
  card_->setFrame(bounds());
  auto place = [&](Label& l, double top, double room) {
    const Size sz = l.intrinsicContentSize();
    l.setFrame(Rect::make(Theme::inset, top, std::max(0.0, std::min(sz.width, room)), sz.height));
  };
  place(*title_, 9, inner);
  place(*subtitle_, title_->frame().maxY() + 2, inner);
  styleBar_->setFrame(Rect::make(Theme::inset, 46, inner, 62));
  place(*durationTitle_, 118, inner);
  place(*durationNote_, durationTitle_->frame().maxY() + 1, inner);
  durationBar_->setFrame(Rect::make(Theme::inset, 150, inner, 30));
  const Size sw = Switch::kSize;
  clickSwitch_->setFrame(Rect::make(w - Theme::inset - sw.width, 202 - sw.height / 2, sw.width, sw.height));
  const double textRoom = std::max(0.0, clickSwitch_->frame().minX() - 10 - Theme::inset);
  place(*clickTitle_, 186, textRoom);
  place(*clickNote_, clickTitle_->frame().maxY() + 1, textRoom);
}

}  // namespace gp
