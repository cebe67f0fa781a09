#pragma once
// Window moves and resizes, which web-based applications do not announce on
// the accessibility bus: while some observer watches an application's
// windows, the window list is read on the main loop as it changes (at most
// four times a second, WindowListFollower) and each change of that
// application's windows is announced (moved, resized).
// The window list asks the window server, never the application, so a hung
// application costs nothing here. Main thread only.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/foundation/WeakPtr.h"
#include "platform/system/ScreenGeometry.h"
#include "platform/system/Subscription.h"
#include "platform/system/WindowListFollower.h"

namespace gp {

class MainLoop;
class WindowList;

namespace atspi {

class AtspiWindowWatch {
 public:
  using Announce = std::function<void(pid_t pid, const char* notification)>;
  static constexpr double kInterval = 0.25;

  // `windows` may be null: nothing is watched then.
  AtspiWindowWatch(MainLoop& loop, std::shared_ptr<const WindowList> windows, Announce announce);
  ~AtspiWindowWatch();
  AtspiWindowWatch(const AtspiWindowWatch&) = delete;
  AtspiWindowWatch& operator=(const AtspiWindowWatch&) = delete;

  // Watches the process's windows until the subscription ends.
  Subscription watch(pid_t pid);
  // Reads the list once and announces what changed since the last read.
  void check();

 private:
  using Frames = std::map<std::uint32_t, ScreenRect>;
  Frames framesOf(pid_t pid) const;

  std::shared_ptr<const WindowList> windows_;
  Announce announce_;
  std::map<pid_t, int> watchers_;
  std::map<pid_t, Frames> last_;
  std::optional<WindowListFollower> follower_;  // none without a list
  WeakPtrFactory<AtspiWindowWatch> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace atspi
}  // namespace gp
