#include "app/focusring/RecordingRingDisplay.h"

#include <cstdio>

#include "platform/foundation/SystemLog.h"

namespace gp {

namespace {
std::string describe(const ScreenRect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
  return text;
}
}  // namespace

void RecordingRingDisplay::show(const RingPresentation& ring) {
  current_ = ring;
  shown_.push_back(ring);
  if (log_) {
    log_->log("GP ring:", "would show " + std::string(ring.drawsRing ? "a ring" : "no ring") +
                              (ring.drawsCaption ? " with a caption" : "") + " around " +
                              describe(ring.ringRect) + " for " + std::string(statusWord(ring.status)));
  }
}

void RecordingRingDisplay::hide() {
  if (!current_) return;
  current_.reset();
  ++hides_;
  if (log_) log_->log("GP ring:", "would hide the ring");
}

void RecordingRingDisplay::orderAbove(std::uint32_t windowNumber) {
  orderings_.push_back(windowNumber);
}

void RecordingRingDisplay::emphasize(std::int32_t shellPid) {
  emphasized_.push_back(shellPid);
  if (log_) log_->log("GP ring:", "would pulse the always-on ring of shell " + std::to_string(shellPid));
}

}  // namespace gp
