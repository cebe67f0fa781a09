#pragma once
// The idle time of a Wayland session, from the first source that answers:
// the compositor's ext_idle_notifier_v1, else its org_kde_kwin_idle, else
// GNOME's idle monitor on the session bus. Choosing waits on nobody: until
// a source is chosen the reading is 0; when none answers, available() turns
// false. Made on the main thread; read from any.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/system/IdleTime.h"

namespace gp {
class MainLoop;
}
namespace gp::dbus {
class SessionBus;
}

namespace gp::wayland {

class WaylandDisplay;

class CompositorIdleTime final : public IdleTime {
 public:
  struct Parts {
    MainLoop& loop;
    const MediaClock& clock;
    std::shared_ptr<WaylandDisplay> display;  // null when none could be reached
    std::shared_ptr<dbus::SessionBus> bus;    // null when none could be reached
  };
  // `decided` runs once on the main loop with the chosen source's name, or
  // an empty one when none answered.
  static std::shared_ptr<CompositorIdleTime> choose(Parts parts, std::function<void(const std::string&)> decided);

  double secondsSinceLastInput() const override;
  bool available() const override;
  void readFresh(std::function<void(std::optional<double>)> done) const override;

 private:
  CompositorIdleTime() = default;
  void settle(std::shared_ptr<IdleTime> source);

  mutable std::mutex mutex_;
  std::shared_ptr<IdleTime> source_;
  bool decided_ = false;
};

}  // namespace gp::wayland
