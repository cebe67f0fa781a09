#pragma once
// The system watch: while a one-shot ring shows, always-on rings are up or
// they are parked, it reads the window list on the ring queue; the main
// thread learns whether another window shown full screen is in front (the
// rings are then parked, hidden; a ringed window of their own shown full
// screen parks nothing) and whether the shown ring's anchor window
// is off screen. The list is read as it changes (WindowListFollower: at
// most every kWatchPeriod, nothing while nothing changes; where the desktop
// tells no changes, every kWatchPeriod) and when a ring shows. It stops by
// itself when there is nothing to watch and is started again by the next
// ring. Main thread, but for the reading.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/focusring/RingServices.h"
#include "app/focusring/SystemScan.h"
#include "platform/system/WindowListFollower.h"

namespace gp {

class RingQueue;

class SystemWatch {
 public:
  static constexpr double kWatchPeriod = 0.25;

  // What the watch serves, asked and told on the main thread.
  struct Hooks {
    // The shown one-shot ring's anchor window (0: none); none while no
    // one-shot ring shows.
    std::function<std::optional<std::uint32_t>()> shownAnchor;
    // Whether always-on rings are up.
    std::function<bool()> hasOverlays;
    // The windows the always-on rings surround: shown full screen, they
    // park nothing.
    std::function<std::vector<std::uint32_t>()> ringedWindows;
    // Each scan's result.
    std::function<void(const SystemScan& scan)> scanned;
  };

  // The services and the queue must outlive the watch.
  SystemWatch(const FocusRingServices& services, RingQueue& queue);
  ~SystemWatch();
  SystemWatch(const SystemWatch&) = delete;
  SystemWatch& operator=(const SystemWatch&) = delete;
  // Once, before the first ring: the owner's weak handle and what it serves.
  void bind(std::weak_ptr<SystemWatch> self, Hooks hooks);

  // Starts the watch unless it runs; a new ring is scanned for soon either way.
  void ensure();
  void stop();
  bool running() const { return follower_.running(); }
  // Another window shown full screen is in front; the rings stay hidden.
  bool parked() const { return parked_; }
  // Records the parking a scan found; true when it changed.
  bool park(bool parked);

 private:
  // Reads the list on the ring queue, or stops when there is nothing to watch.
  void scan();

  const FocusRingServices& services_;
  RingQueue& queue_;
  std::weak_ptr<SystemWatch> self_;
  Hooks hooks_;
  bool parked_ = false;
  WindowListFollower follower_;
};

}  // namespace gp
