// The ring service's life: its parts made, bound to the service's lifetime and
// wired to each other.
#include "app/focusring/TerminalFocusRing.h"

#include "platform/foundation/TaskQueue.h"

namespace gp {

std::shared_ptr<TerminalFocusRing> TerminalFocusRing::create(Services services,
                                                             std::shared_ptr<RingDisplay> display,
                                                             std::shared_ptr<const RingWindows> windows) {
  auto ring = std::shared_ptr<TerminalFocusRing>(
      new TerminalFocusRing(std::move(services), std::move(display), std::move(windows)));
  // Each part's handle keeps the whole service alive while its queue work runs.
  ring->oneShot_.bind(std::shared_ptr<OneShotRing>(ring, &ring->oneShot_));
  ring->alwaysOn_.bind(std::shared_ptr<AlwaysOnRings>(ring, &ring->alwaysOn_));
  TerminalFocusRing* self = ring.get();
  ring->watch_.bind(std::shared_ptr<SystemWatch>(ring, &ring->watch_),
                    SystemWatch::Hooks{
                        .shownAnchor = [self]() -> std::optional<std::uint32_t> {
                          if (!self->oneShot_.isShown()) return std::nullopt;
                          return self->oneShot_.shown().anchorWindowNumber;
                        },
                        .hasOverlays = [self] { return !self->alwaysOn_.empty(); },
                        .ringedWindows = [self] { return self->alwaysOn_.ringedWindows(); },
                        .scanned = [self](const SystemScan& scan) { self->applySystemScan(scan); }});
  ring->display_->setCloseHandler(ring->weak_.bind([](TerminalFocusRing& r) { r.dismiss(); }));
  return ring;
}

TerminalFocusRing::TerminalFocusRing(Services services, std::shared_ptr<RingDisplay> display,
                                     std::shared_ptr<const RingWindows> windows)
    : services_(std::move(services)),
      display_(std::move(display)),
      queue_(services_.queues.makeSerial(kQueueLabel), services_.loop),
      state_(queue_.queue(),
             PaneLocator::Services{services_.accessibility, services_.windows, services_.screens,
                                   services_.workspace},
             services_.dataDir, std::move(windows)),
      scanner_(services_, state_),
      watch_(services_, queue_),
      alwaysOn_(services_, *display_, queue_, scanner_, watch_),
      oneShot_(services_, *display_, queue_, state_, alwaysOn_, watch_) {}

// The queue goes first and drops the work not yet started. No ring task runs
// now: each holds the ring while it runs and lets it go on the main thread,
// so at most a task about to find the ring gone is waited for.
TerminalFocusRing::~TerminalFocusRing() {
  queue_.close();
  watch_.stop();
  display_->setCloseHandler({});
}

void TerminalFocusRing::prewarm() {
  queue_.post<TerminalFocusRing>(weak_from_this(), 0,
                                 [](TerminalFocusRing& ring) { ring.state_.locator().prewarmEditors(); });
}

void TerminalFocusRing::applySystemScan(const SystemScan& scan) {
  if (scan.parked == watch_.parked() && scan.offScreen == oneShot_.shown().targetOffScreen) return;
  // The always-on rings share the parking (not the anchor's absence).
  if (watch_.park(scan.parked)) alwaysOn_.parkingChanged();
  oneShot_.applySystemScan(scan.offScreen);
}

}  // namespace gp
