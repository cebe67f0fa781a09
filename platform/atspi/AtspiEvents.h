#pragma once
// The accessibility bus's events, on the main loop: a connection of its own
// to the bus (driven by the loop, never waiting), the registry told which
// events we listen to (applications send only those), and the events turned
// into the accessibility interface's notifications for its observers: focus
// moving to an element, a window becoming active, a window's bounds
// changing, a window minimised or restored. The focus cache learns the
// focused element and the active window as they change. Main thread only.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/atspi/AtspiFocusCache.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Subscription.h"

namespace gp {
class MainLoop;
}

namespace gp::atspi {

class AtspiEvents {
 public:
  // pid, path of the object the event is about, the notification's name.
  using Handler = std::function<void(pid_t pid, const ObjectRef& object, const std::string& notification)>;

  AtspiEvents(MainLoop& loop, AtspiFocusCache& cache) : loop_(loop), cache_(cache) {}
  ~AtspiEvents();
  AtspiEvents(const AtspiEvents&) = delete;
  AtspiEvents& operator=(const AtspiEvents&) = delete;

  // Connects to the bus at `address` and starts listening.
  Expected<void> start(const std::string& address);
  bool started() const { return bus_ != nullptr; }

  // `path` empty: events about any object of the process.
  Subscription observe(pid_t pid, const std::string& path, const std::string& notification, Handler fn);
  // Announces what the bus does not tell (a window list's change) to every
  // observer of the process and notification, whatever object it watches.
  void post(pid_t pid, const std::string& notification);

  // The notification (an AXNames name) an event stands for; empty for none.
  // `member` is the signal's member, `detail` its first argument and
  // `detail1` its second.
  static std::string notificationOf(const std::string& interface, const std::string& member,
                                    const std::string& detail, std::int32_t detail1);

 private:
  struct Observer {
    pid_t pid;
    std::string path;
    std::string notification;
    Handler fn;
  };
  struct Pending {
    ObjectRef object;
    std::string notification;
  };

  void heard(dbus::Message& signal);
  void pidKnown(const std::string& sender, dbus::Message& reply);
  void handle(const std::string& sender, const ObjectRef& object, const std::string& notification);
  // `anyObject`: to observers of every object of the process.
  void deliver(pid_t pid, const ObjectRef& object, const std::string& notification, bool anyObject = false);

  MainLoop& loop_;
  AtspiFocusCache& cache_;
  std::unique_ptr<dbus::SessionBus> bus_;
  std::vector<dbus::Slot> matches_;
  std::map<std::string, pid_t> pids_;                      // sender -> process
  std::map<std::string, std::vector<Pending>> waiting_;    // senders whose process is being asked
  std::map<std::uint64_t, Observer> observers_;
  std::uint64_t nextId_ = 1;
  WeakPtrFactory<AtspiEvents> weak_{this};
};

}  // namespace gp::atspi
