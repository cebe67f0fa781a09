#pragma once
// Servers the desktop tests start for themselves and end again: a virtual X
// server (Xvfb) on a display it picks itself, a window manager on it, and a
// private session bus.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace gp::x11test {

// A child process that prints one line when ready (a display number, a bus
// address) and is stopped when this goes.
class ServerProcess {
 public:
  // Runs argv and reads its first line from standard output; none when it
  // fails to start or says nothing within a few seconds.
  static std::unique_ptr<ServerProcess> start(const std::vector<std::string>& argv,
                                              const std::vector<std::string>* env = nullptr);
  ~ServerProcess();
  const std::string& line() const { return line_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string line_;
};

// Xvfb on a free display (-displayfd), 24-bit, `width` × `height` pixels,
// with `options` added.
struct VirtualDisplay {
  static std::unique_ptr<VirtualDisplay> start(int width = 1280, int height = 800,
                                               const std::vector<std::string>& options = {});
  std::string name;  // ":N"
  std::unique_ptr<ServerProcess> process;
};

// A dbus-daemon of our own; its address in `address`. By default it starts no
// service on demand, so what answers on it is only what the test put there
// (a desktop portal installed on the machine never does); `withInstalledServices`
// lets it start the machine's session services as a desktop's bus would.
struct PrivateBus {
  enum class Services { OnlyOurs, Installed };
  static std::unique_ptr<PrivateBus> start(Services services = Services::OnlyOurs);
  std::string address;
  std::unique_ptr<ServerProcess> process;
};

// openbox on a display, running until this goes.
struct WindowManager {
  static std::unique_ptr<WindowManager> start(const std::string& display);
  // xfwm4 instead, as XFCE runs it (its compositor on): it reads its
  // settings from xfconfd, which `bus` must start on demand
  // (PrivateBus::Services::Installed). None where it is not installed.
  static std::unique_ptr<WindowManager> startXfwm4(const std::string& display, const std::string& bus);
  ~WindowManager();
  pid_t pid = -1;
};

}  // namespace gp::x11test
