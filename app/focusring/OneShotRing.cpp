// The one-shot ring's life and its dismissal.
#include "app/focusring/OneShotRing.h"

#include "app/focusring/SystemWatch.h"

namespace gp {

OneShotRing::OneShotRing(const FocusRingServices& services, RingDisplay& display, RingQueue& queue,
                         RingQueueState& state, AlwaysOnRings& alwaysOn, SystemWatch& watch)
    : services_(services), display_(display), queue_(queue), state_(state), alwaysOn_(alwaysOn), watch_(watch) {}

OneShotRing::~OneShotRing() { timeout_.invalidate(); }

bool OneShotRing::isShown() const { return display_.isShown(); }

void OneShotRing::dismiss() {
  ++generation_;
  localMonitor_.cancel();
  globalMonitor_.cancel();
  anchorClickGlobal_.cancel();
  anchorClickLocal_.cancel();
  observers_.clear();
  timeout_.invalidate();
  listFollow_.reset();
  activations_.cancel();
  // The parked flag outlives the ring: the watch keeps running while it is set.
  shown_ = Shown{};
  display_.hide();
}

void OneShotRing::dismissIfTarget(std::int32_t shellPid) {
  if (shellPid > 0 && shellPid == armed_.target && display_.isShown() && !armed_.drawsCaption) {
    dismiss();
  }
}

void OneShotRing::applySystemScan(bool offScreen) {
  // A scan for a ring since dismissed says nothing about the next one.
  if (display_.isShown()) shown_.targetOffScreen = offScreen;
  syncOneShotAlpha();
  // While the watch hid the ring, its caption's parking stood still; the
  // focus may have come back meanwhile (a full-screen window went and its
  // pane's window took the focus again, told before this scan): the follow
  // looks at the focus once more, the list need not change again to tell.
  if (shown_.captionParked && !watch_.parked() && !shown_.targetOffScreen && listFollow_) listFollow_->readSoon();
}

}  // namespace gp
