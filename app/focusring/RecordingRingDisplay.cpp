/*
 * Stands in for a drawn ring with plain data: current_ is the ring that is up, while lists and
 * counters keep the history of what was asked. Settling, moving, redrawing or hiding with no ring
 * up leaves no trace, but orderAbove() is recorded regardless. Always-on rings live in their own
 * map by shell and do not depend on current_.
 */
#include "app/focusring/RecordingRingDisplay.h"

#include <cstdio>

#include "platform/foundation/SystemLog.h"

namespace gp {

namespace {
std::string describe(const ScreenRect& r) {
  // Values are rounded to whole points, so 100.6 reads 101; text too long for the buffer is cut
  // off.
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
  return text;
}
}  // namespace

void RecordingRingDisplay::show(const RingPresentation& ring) {
  // Replaces a ring that is still up without counting a hide. The new one stays invisible until
  // settle().
  current_ = ring;
  shown_.push_back(ring);
  visible_ = false;
  if (log_) {
    log_->log("GP ring:", "would show " + std::string(ring.drawsRing ? "a ring" : "no ring") +
                              (ring.drawsCaption ? " with a caption" : "") + " around " +
                              describe(ring.ringRect) + " for " + std::string(statusWord(ring.status)));
  }
}

void RecordingRingDisplay::settle(bool visible) {
  if (!current_) return;
  ++settles_;
  visible_ = visible;
}

void RecordingRingDisplay::hide() {
  if (!current_) return;
  current_.reset();
  visible_ = false;
  ++hides_;
  if (log_) log_->log("GP ring:", "would hide the ring");
}

void RecordingRingDisplay::orderAbove(std::uint32_t windowNumber) {
  orderings_.push_back(windowNumber);
}

void RecordingRingDisplay::moveTo(const ScreenRect& ringRect) {
  if (!current_) return;
  // Only the current copy moves; the entry in shown_ keeps the rectangle the ring was first shown
  // with.
  current_->ringRect = ringRect;
  moves_.push_back(ringRect);
}

void RecordingRingDisplay::redraw(const RingPresentation& ring) {
  if (!current_) return;
  current_ = ring;
  redrawn_.push_back(ring);
  if (log_) {
    log_->log("GP ring:", "would redraw the ring around " + describe(ring.ringRect) + " for " +
                              std::string(statusWord(ring.status)));
  }
}

void RecordingRingDisplay::setVisible(bool visible) {
  if (current_) visible_ = visible;
}

void RecordingRingDisplay::addOverlay(std::int32_t shell, const ScreenRect& ringRect,
                                      const RingLook& look, bool visible) {
  // Adding a shell again replaces its entry, which puts builds back to 1 and moves to 0.
  overlays_[shell] = Overlay{.ringRect = ringRect, .look = look, .visible = visible};
  if (log_) log_->log("GP ring:", "would ring the pane of shell " + std::to_string(shell) + " for good");
}

void RecordingRingDisplay::frameOverlay(std::int32_t shell, const ScreenRect& ringRect,
                                        const std::optional<RingLook>& look) {
  auto it = overlays_.find(shell);
  if (it == overlays_.end()) return;
  it->second.ringRect = ringRect;
  // A new look counts as a build, not a move: adding, framing with a look and framing without one
  // gives builds 2, moves 1.
  if (look) {
    it->second.look = *look;
    ++it->second.builds;
  } else {
    ++it->second.moves;
  }
}

void RecordingRingDisplay::redrawOverlay(std::int32_t shell, const RingLook& look) {
  auto it = overlays_.find(shell);
  if (it == overlays_.end()) return;
  it->second.look = look;
  ++it->second.builds;
}

void RecordingRingDisplay::removeOverlay(std::int32_t shell) {
  // A shell without a ring is neither recorded nor logged.
  if (overlays_.erase(shell) == 0) return;
  removedOverlays_.push_back(shell);
  if (log_) log_->log("GP ring:", "would take away the ring of shell " + std::to_string(shell));
}

void RecordingRingDisplay::setOverlayVisible(std::int32_t shell, bool visible) {
  auto it = overlays_.find(shell);
  if (it != overlays_.end()) it->second.visible = visible;
}

}  // namespace gp
