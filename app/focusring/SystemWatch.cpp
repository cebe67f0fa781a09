#include "app/focusring/SystemWatch.h"

#include "app/focusring/RingQueue.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Screens.h"
#include "platform/system/WindowList.h"

namespace gp {

SystemWatch::SystemWatch(const FocusRingServices& services, RingQueue& queue)
    : services_(services), queue_(queue),
      // The follower dies with the watch, and its callbacks with it.
      follower_(services.loop, services.windows, kWatchPeriod, [this] { scan(); }) {}

SystemWatch::~SystemWatch() { stop(); }

void SystemWatch::bind(std::weak_ptr<SystemWatch> self, Hooks hooks) {
  self_ = std::move(self);
  hooks_ = std::move(hooks);
}

void SystemWatch::ensure() {
  follower_.start();
  // A new ring's anchor is read for even while nothing moves.
  follower_.readSoon();
}

void SystemWatch::stop() { follower_.stop(); }

bool SystemWatch::park(bool parked) {
  if (parked == parked_) return false;
  parked_ = parked;
  return true;
}

void SystemWatch::scan() {
  std::uint32_t anchor = 0;
  if (const std::optional<std::uint32_t> shown = hooks_.shownAnchor()) {
    anchor = *shown;
  } else if (!parked_ && !hooks_.hasOverlays()) {
    // Nothing to hide and nothing hidden: the watch stops until the next ring.
    stop();
    return;
  }
  std::vector<std::uint32_t> ringed = hooks_.ringedWindows ? hooks_.ringedWindows() : std::vector<std::uint32_t>{};
  queue_.post<SystemWatch>(self_, 0, [anchor, ringed = std::move(ringed)](SystemWatch& watch) {
    const FocusRingServices& services = watch.services_;
    const SystemScan scan = scanSystem(services.windows.windows(WindowList::Option::OnScreenOnly),
                                       services.screens.screens(), anchor, ringed);
    services.loop.async([weak = watch.self_, scan] {
      if (auto w = weak.lock()) w->hooks_.scanned(scan);
    });
  });
}

}  // namespace gp
