/*
 * Lets the user reorder status chips by dragging them along a row. The order lives in draft_
 * alone: chips_ keeps its creation order, and relayout turns the draft into frames, ranks and
 * arrow places. A press picks up a chip, each drag event moves it and re-sorts the draft by the
 * chips' middles, and the release lets it glide into its place and calls onChange. While dragging_
 * is set, relayout leaves that chip's position to the mouse.
 */
#include "app/settingswindow/JumpPriorityTrack.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "platform/graphics/Transactions.h"
#include "platform/ui/Event.h"
#include "platform/ui/SystemColors.h"

namespace gp {

JumpPriorityTrack::JumpPriorityTrack(WidgetContext& ctx, std::vector<SessionStatus> order)
    : ctx_(ctx), draft_(std::move(order)) {
  layer()->name = "priorityTrack";
  layer()->cornerRadius = 10;
  setIdentifier("priorityTrack");
  setFlipped(true);
  for (SessionStatus st : AppSettings::jumpStatuses()) {
    auto chip = std::make_shared<PriorityChip>(ctx, st);
    chips_.push_back(chip);
    addSubview(chip);
  }
  // One arrow fewer than chips, as arrows stand only in the gaps.
  for (std::size_t i = 1; i < chips_.size(); ++i) {
    auto arrow = std::make_shared<Label>("→");
    arrow->setFont(Theme::font(15));
    arrow->setTextColor(colors::kTertiaryLabel);
    arrow->setFrameSize(arrow->intrinsicContentSize());
    arrows_.push_back(arrow);
    addSubview(arrow);
  }
}

PriorityChip& JumpPriorityTrack::chip(SessionStatus status) const {
  for (const auto& c : chips_) {
    if (c->status() == status) return *c;
  }
  // A status without a chip yields the first one, which relies on the constructor having made at
  // least one.
  return *chips_.front();
}

void JumpPriorityTrack::setDraft(std::vector<SessionStatus> order) {
  draft_ = std::move(order);
  relayout(true);
}

void JumpPriorityTrack::layout() {
  View::layout();
  // A layout pass in the middle of a drag would set the neighbours' frames without their glide, so
  // it waits; mouseUp runs relayout itself.
  if (!dragging_) relayout(false);
}

void JumpPriorityTrack::updateLayer() {
  layer()->backgroundColor = Color::white(0, 0.18);
  // The chip being dragged is lifted: it casts a shadow until it is let go.
  for (const auto& c : chips_) {
    Layer& l = *c->layer();
    const bool lifted = c.get() == dragging_;
    l.shadowColor = Color::rgb(0, 0, 0);
    l.shadowOpacity = lifted ? 0.45 : 0;
    l.shadowRadius = 10;
    l.shadowOffset = {0, -3};
  }
}

void JumpPriorityTrack::relayout(bool animated) {
  const double n = static_cast<double>(draft_.size());
  const Size size = bounds().size;
  if (draft_.empty() || size.width <= 0) return;
  // The chips share equally what remains after both end pads and the n - 1 gaps, but none gets
  // narrower than kMinChipWidth. The early return above keeps n from being zero here.
  const double chipW = std::max(kMinChipWidth, (size.width - 2 * kLeftPad - kInterItem * (n - 1)) / n);
  // Ranks only where every chip has room for its name and its rank.
  bool ranks = true;
  for (const auto& c : chips_) ranks = ranks && c->widthWithRank() <= chipW;
  for (const auto& c : chips_) c->setShowsRank(ranks);
  double x = kLeftPad;
  const double y = (size.height - PriorityChip::kHeight) / 2;
  for (std::size_t i = 0; i < draft_.size(); ++i) {
    PriorityChip& c = chip(draft_[i]);
    if (i > 0 && i - 1 < arrows_.size()) {
      Label& a = *arrows_[i - 1];
      const Size as = a.frame().size;
      // Arrow i - 1 is centred in the gap before chip i; arrows belong to gaps, not to statuses,
      // so they need no reordering.
      a.setFrameOrigin({x + (kInterItem - as.width) / 2, (size.height - as.height) / 2});
      x += kInterItem;
    }
    c.rank().setText("#" + std::to_string(i + 1));
    if (&c == dragging_) {
      // Only the size is set, because the origin follows the mouse.
      c.setFrameSize({chipW, PriorityChip::kHeight});
    } else if (animated) {
      Transactions& t = ctx_.transactions();
      t.begin();
      // Actions are switched on for this one frame change, so the chip glides to its new place
      // instead of jumping.
      t.setDisableActions(false);
      t.setAnimationDuration(kGlideSeconds);
      c.setFrame(Rect::make(x, y, chipW, PriorityChip::kHeight));
      t.commit();
    } else {
      c.setFrame(Rect::make(x, y, chipW, PriorityChip::kHeight));
    }
    x += chipW;
  }
}

void JumpPriorityTrack::mouseDown(const Event& e) {
  const Point p = convertPointFrom(e.locationInHost, nullptr);
  for (const auto& c : chips_) {
    if (!c->frame().contains(p)) continue;
    dragging_ = c.get();
    // Remembering where in the chip the press landed keeps its edge from jumping to the pointer on
    // the first drag event.
    grabDX_ = p.x - c->frame().minX();
    addSubview(c);  // on top of its siblings
    setNeedsDisplay();
    return;
  }
}

void JumpPriorityTrack::mouseDragged(const Event& e) {
  if (!dragging_) return;
  const Point p = convertPointFrom(e.locationInHost, nullptr);
  const Rect f = dragging_->frame();
  // The chip stays between the end pads, however far the pointer goes.
  const double newX = std::max(kLeftPad, std::min(p.x - grabDX_, bounds().size.width - kLeftPad - f.size.width));
  dragging_->setFrameOrigin({newX, f.minY()});
  // Held against an end of the track, the dragged chip's middle meets the
  // end chip's exactly; it goes past that chip on the side it was dragged
  // towards, so every place in the row can be reached.
  const auto index = static_cast<double>(
      std::find(draft_.begin(), draft_.end(), dragging_->status()) - draft_.begin());
  // The left edge the dragged chip would have at rest in its current place in the draft.
  const double restX = kLeftPad + index * (f.size.width + kInterItem);
  // Say the pad is 10, chips are 100 wide and gaps 20, so the middles rest at 60, 180 and 300.
  // Dragging the first chip to the right end gives newX 250 and middle 300, a tie with the last
  // chip that a stable sort would leave as it was; the lean makes it 300.5 and puts it last. There
  // restX is 250 as well, so the lean drops to 0.
  const double lean = newX < restX ? -0.5 : (newX > restX ? 0.5 : 0);
  auto position = [&](SessionStatus st) {
    const PriorityChip& c = chip(st);
    return &c == dragging_ ? newX + f.size.width / 2 + lean : c.frame().midX();
  };
  std::vector<SessionStatus> sorted = draft_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](SessionStatus a, SessionStatus b) { return position(a) < position(b); });
  // Relayout runs only when the order really changes, so small movements do not restart the
  // neighbours' glide.
  if (sorted != draft_) {
    draft_ = std::move(sorted);
    relayout(true);
  }
}

void JumpPriorityTrack::mouseUp(const Event&) {
  if (!dragging_) return;
  // Cleared before relayout, which otherwise would not move the released chip into its place.
  dragging_ = nullptr;
  setNeedsDisplay();
  relayout(true);
  // The owner hears of the order only here, once per press on a chip, even if the order is the
  // same as before.
  if (onChange) onChange();
}

}  // namespace gp
