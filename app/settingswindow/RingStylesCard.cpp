/*
 * Loops a ring preview for the status in editing_ and lets the user pick a style for each status.
 * Visibility, folding, the master switch, clicks and picks all lead to replayPreview() or
 * stopPreview(). A replay clears the running ring, checks that a preview may play, plays it and
 * sets a one-shot timer that calls it again, so there is at most one ring and one timer.
 * ringBuiltFor_ holds the strip size the ring was made for, by which layout() sees that it no
 * longer fits.
 */
#include "app/settingswindow/RingStylesCard.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/CardLabel.h"
#include "app/settingswindow/EnumChoices.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr double kInset = Theme::inset;
// RingStyleRow takes the same 8 off its own inset, so a row's dot stands at kInset, in line with
// the title; change both together.
constexpr double kRowSide = 8;
constexpr double kRowsEndGap = 10;

const char* chevronFor(bool expanded) { return expanded ? "▾" : "▸"; }

// The strip's top, used for both the expanded height and the layout. Four statuses would put it 4
// * 34 + 10 = 146 points below kRowsTop.
double rowsEnd() {
  return static_cast<double>(AppSettings::ringStyleStatuses().size()) * RingStyleRow::kHeight +
         RingStylesCard::kRowsTop + kRowsEndGap;
}

}  // namespace

RingStylesCard::RingStylesCard(WidgetContext& ctx)
    : ctx_(ctx), card_(std::make_shared<GlassCard>(ctx, Theme::card(ctx.settings()), false)),
      header_(std::make_shared<View>()), strip_(std::make_shared<RingPreviewStrip>(ctx)) {
  const AppSettings& s = ctx.settings();
  setFlipped(true);
  setIdentifier("ringStyles");
  layer()->name = "ringStylesCard";
  addSubview(card_);

  header_->setFlipped(true);
  header_->layer()->name = "stylesHeader";
  header_->addGestureRecognizer(
      std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) { toggleExpand(); }));
  title_ = cardLabel(L(s, "各状态样式", "Per-status styles"), Theme::rounded(14, FontWeight::Semibold), colors::kLabel,
                 "title");
  subtitle_ = cardLabel(L(s, "每个状态各选一种高亮样式；点状态看预览", "Pick a style per status; click one to preview"),
                    Theme::font(11.5), colors::kSecondaryLabel, "subtitle");
  chevron_ = cardLabel(chevronFor(expanded_), Theme::font(12), colors::kTertiaryLabel, "chevron");
  header_->addSubview(title_);
  header_->addSubview(subtitle_);
  header_->addSubview(chevron_);
  addSubview(header_);

  for (SessionStatus status : AppSettings::ringStyleStatuses()) {
    auto row = std::make_shared<RingStyleRow>(ctx, status);
    // The rows live inside the card.
    row->onNameClicked = [this, status] { pickStatus(status); };
    row->onStylePicked = [this, status](const std::string& title) { pickStyle(status, title); };
    rows_[status] = row;
    // body_ gathers what folding hides, the rows and the strip; rows_ finds a row by its status.
    body_.push_back(row);
    addSubview(row);
  }
  body_.push_back(strip_);
  addSubview(strip_);
  highlightActiveRow();
}

RingStylesCard::~RingStylesCard() { timer_.invalidate(); }

double RingStylesCard::expandedHeight() const { return RingPreviewStrip::kHeight + rowsEnd() + kBottom; }

double RingStylesCard::heightForWidth(double) const { return expanded_ ? expandedHeight() : kCollapsedHeight; }

// ---- Tab, settings and the master switch ----

void RingStylesCard::cardDidAppear() {
  inView_ = true;
  replayPreview();
}

void RingStylesCard::cardDidDisappear() {
  inView_ = false;
  stopPreview();
}

void RingStylesCard::cardSightDidChange(const Rect& shown) {
  // The shown area is compared with the strip's frame, so it must be in the card's own
  // coordinates.
  const bool seen = !shown.isEmpty() && shown.intersects(strip_->frame());
  // Only a change counts: scrolling with the strip still in sight must not restart the ring at
  // each step.
  if (seen == stripSeen_) return;
  stripSeen_ = seen;
  if (seen) {
    replayPreview();
  } else {
    stopPreview();
  }
}

void RingStylesCard::settingsDidChange() {
  // A status colour may have changed under the tint.
  for (auto& [status, row] : rows_) row->setNeedsDisplay();
  highlightActiveRow();
}

void RingStylesCard::highlightsDidChange(bool enabled) {
  // replayPreview() reads the switch from the settings again, so the new value must be stored
  // before this is called.
  if (enabled && expanded_) {
    replayPreview();
  } else {
    stopPreview();
  }
}

// ---- The user's actions ----

void RingStylesCard::toggleExpand() {
  expanded_ = !expanded_;
  chevron_->setText(chevronFor(expanded_));
  // The views are shown or hidden before the page hears of the new height, and the replay comes
  // last because it needs the card in its new place.
  for (auto& v : body_) v->setHidden(!expanded_);
  if (heightDidChange) heightDidChange();
  if (expanded_) {
    replayPreview();
  } else {
    stopPreview();
  }
}

void RingStylesCard::pickStatus(SessionStatus status) {
  editing_ = status;
  replayPreview();
}

void RingStylesCard::pickStyle(SessionStatus status, const std::string& title) {
  AppSettings& s = ctx_.settings();
  const auto style = choices::caseWithTitle<AppSettings::RingStyle>(title, s);
  // A title that matches no style leaves the settings and the running preview as they are.
  if (!style) return;
  // Stored before the replay, which reads the style back from the settings.
  s.setRingStyle(*style, status);
  editing_ = status;
  replayPreview();
}

// ---- The preview ----

void RingStylesCard::highlightActiveRow() {
  for (auto& [status, row] : rows_) row->setHighlighted(status == editing_);
}

void RingStylesCard::stopPreview() {
  timer_.invalidate();
  timer_ = {};
  strip_->stop();
  // Forgotten with the ring, or a later resize would make layout() bring a stopped preview back.
  ringBuiltFor_.reset();
}

void RingStylesCard::replayPreview() {
  // Stopping first means that a replay refused below still ends the old ring. The highlight also
  // comes before that test, so a clicked row is tinted even when its style is off.
  stopPreview();
  highlightActiveRow();
  const AppSettings& s = ctx_.settings();
  const AppSettings::RingStyle style = s.ringStyle(editing_);
  if (!inView_ || !stripSeen_ || !expanded_ || !s.highlightsEnabled() || style == AppSettings::RingStyle::off) return;
  // The ring is drawn around the terminal where it stands now: lay out the
  // whole window's tree first, so a card that just unfolded or came into
  // view has its place.
  View* root = this;
  while (root->superview()) root = root->superview();
  // ringBuiltFor_ is empty during this pass, so layout() does not post another replay from inside
  // this one.
  root->layoutSubtreeIfNeeded();
  const double lifetime = strip_->play(editing_, style);
  ringBuiltFor_ = strip_->bounds().size;
  // Not repeating: each round sets the next, and so reads the status, style and switches afresh.
  // The weak binding keeps the timer from reaching a card that is gone.
  timer_ = ctx_.loop().addTimer(lifetime + kReplayPause, false,
                                weak_.bind([](RingStylesCard& self) { self.replayPreview(); }));
}

// ---- Layout ----

void RingStylesCard::layout() {
  View::layout();
  const double w = bounds().size.width;
  card_->setFrame(bounds());
  header_->setFrame(Rect::make(0, 0, w, kHeaderHeight));
  const Size t = title_->intrinsicContentSize();
  const Size c = chevron_->intrinsicContentSize();
  const double chevronX = w - kInset - c.width;
  // Title and subtitle stop at least 10 points short of the chevron, or shrink to nothing in a
  // very narrow card.
  title_->setFrame(Rect::make(kInset, 9, std::max(0.0, std::min(t.width, chevronX - 10 - kInset)), t.height));
  chevron_->setFrame(Rect::make(chevronX, title_->frame().midY() - c.height / 2, c.width, c.height));
  const Size st = subtitle_->intrinsicContentSize();
  subtitle_->setFrame(Rect::make(kInset, title_->frame().maxY() + 2,
                                 std::max(0.0, std::min(st.width, chevronX - 10 - kInset)), st.height));

  double y = kRowsTop;
  // Follows the status list, not the map's order; the constructor made a row for each of these, so
  // at() finds them.
  for (SessionStatus status : AppSettings::ringStyleStatuses()) {
    rows_.at(status)->setFrame(Rect::make(kRowSide, y, std::max(0.0, w - 2 * kRowSide), RingStyleRow::kHeight));
    y += RingStyleRow::kHeight;
  }
  strip_->setFrame(Rect::make(kInset, rowsEnd(), std::max(0.0, w - 2 * kInset), RingPreviewStrip::kHeight));

  // A ring built for another width would miss the terminal: start it again
  // where the terminal now is, once this pass is over.
  if (ringBuiltFor_ && *ringBuiltFor_ != strip_->frame().size) {
    // Cleared before posting, so more layout passes before the replay runs do not queue further
    // ones.
    ringBuiltFor_.reset();
    ctx_.loop().async(weak_.bind([](RingStylesCard& self) { self.replayPreview(); }));
  }
}

}  // namespace gp
