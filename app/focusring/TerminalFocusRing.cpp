// The ring service's life and its dismissal.
#include "app/focusring/TerminalFocusRing.h"

#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/WeakCallback.h"

namespace gp {

std::shared_ptr<TerminalFocusRing> TerminalFocusRing::create(Services services,
                                                             std::shared_ptr<RingDisplay> display,
                                                             std::shared_ptr<const RingWindows> windows) {
  auto ring = std::shared_ptr<TerminalFocusRing>(
      new TerminalFocusRing(std::move(services), std::move(display), std::move(windows)));
  ring->display_->setCloseHandler(weakCallback(std::weak_ptr<TerminalFocusRing>(ring),
                                               [](TerminalFocusRing& r) { r.dismiss(); }));
  return ring;
}

TerminalFocusRing::TerminalFocusRing(Services services, std::shared_ptr<RingDisplay> display,
                                     std::shared_ptr<const RingWindows> windows)
    : services_(std::move(services)),
      display_(std::move(display)),
      queue_(services_.queues.makeSerial(kQueueLabel)),
      locator_(PaneLocator::Services{services_.accessibility, services_.windows, services_.screens,
                                     services_.workspace},
               services_.dataDir),
      windows_(windows ? std::move(windows) : std::make_shared<AccessibilityRingWindows>(locator_)) {}

// The queue goes first and drops the work not yet started. No ring task runs
// now: each holds the ring while it runs and lets it go on the main thread,
// so at most a task about to find the ring gone is waited for.
TerminalFocusRing::~TerminalFocusRing() {
  queue_.reset();
  timeout_.invalidate();
  systemWatch_.invalidate();
  display_->setCloseHandler({});
}

void TerminalFocusRing::prewarm() {
  queueOnRing(0, [](TerminalFocusRing& ring) { ring.locator_.prewarmEditors(); });
}

void TerminalFocusRing::dismiss() {
  ++generation_;
  localMonitor_.cancel();
  globalMonitor_.cancel();
  anchorClickGlobal_.cancel();
  anchorClickLocal_.cancel();
  observers_.clear();
  timeout_.invalidate();
  // The cover flag outlives the ring: the watch keeps running while it is set.
  shown_ = Shown{};
  display_->hide();
}

void TerminalFocusRing::stopWork() {
  dismiss();
  queue_.reset();
}

void TerminalFocusRing::dismissIfTarget(std::int32_t shellPid) {
  if (shellPid > 0 && shellPid == armed_.target && display_->isShown() && !armed_.drawsCaption) {
    dismiss();
  }
}

}  // namespace gp
