#pragma once
// A headless sway of the tests' own (no screen, no input devices, the pixman
// renderer) with Xwayland started at once, in a runtime folder of its own.
// sway refuses to run as root: under root it runs as the unprivileged user
// "nobody" (the test's process, root, can still reach its sockets and read
// its processes). Stopped, with everything started in it, when this goes.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayTree.h"
#include "tests/support/TempDir.h"

namespace gp::swaytest {

class HeadlessSway {
 public:
  // None when sway cannot be started here, with the reason in `why`.
  static std::unique_ptr<HeadlessSway> start(std::string* why);
  ~HeadlessSway();

  const std::string& ipcSocket() const { return ipcSocket_; }
  const std::string& waylandSocket() const { return waylandSocket_; }  // a full path
  const std::string& x11Display() const { return x11Display_; }        // ":N"
  const std::string& dir() const { return dir_.path(); }  // the runtime folder, writable by sway's user
  sway::SwayIpc& ipc() { return *ipc_; }
  // The words that run a program as sway's user ("setpriv …" under root,
  // nothing else), and that user's id: Xwayland lets only its own user in.
  const std::vector<std::string>& asSwayUser() const { return asUser_; }
  uid_t uid() const { return uid_; }
  // A path of `program` that sway's user may run: the program itself, or
  // under root a copy in the runtime folder when that user cannot reach it
  // (a build inside root's home).
  std::string runnable(const std::string& program);

  // Runs a shell command inside sway, as its user with its environment.
  bool exec(const std::string& command);
  // The first view for which `match` holds, once there is one (a few seconds).
  std::optional<sway::SwayWindow> waitForView(const std::function<bool(const sway::SwayWindow&)>& match,
                                              double timeout = 10);
  std::vector<sway::SwayWindow> views();
  // The focused view, if any.
  std::optional<sway::SwayWindow> focused();
  // The text a file in the runtime folder holds once it is there (a line
  // a command wrote), without the trailing newline.
  std::optional<std::string> waitForFile(const std::string& name, double timeout = 10);

 private:
  HeadlessSway() = default;
  void stopClients();
  test::TempDir dir_;
  pid_t pid_ = -1;
  std::vector<std::string> asUser_;
  uid_t uid_ = 0;
  std::string ipcSocket_, waylandSocket_, x11Display_;
  std::unique_ptr<sway::SwayIpc> ipc_;
};

}  // namespace gp::swaytest
