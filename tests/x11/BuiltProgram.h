#pragma once
// The built `glimmerpod` as the desktop tests run it: in a home of the
// test's own, on the test's display and bus, its standard error in a file
// of that home (or thrown away), killed when the test ends.
#include <limits.h>
#include <signal.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Process.h"

namespace gp::x11test {

// The path with every link resolved, as the program sees a session's folder.
inline std::string realPath(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

class BuiltProgram {
 public:
  ~BuiltProgram() { stop(); }

  // Starts it with HOME and XDG_CONFIG_HOME in `home`; `errorLog` empty:
  // standard error is thrown away.
  Expected<pid_t> start(const std::string& home, const std::string& display, const std::string& bus,
                        const std::string& errorLog = {}) {
    const std::string program = std::string(GP_BINARY_DIR) + "/bin/glimmerpod";
    std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + home + "/.config",
                                    "DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + bus};
    // The sanitized test tree (`make test`) says where reports go.
    if (const char* asan = ::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    SpawnOptions options;
    options.input = StdStream::Null;
    options.output = StdStream::Null;
    if (errorLog.empty()) options.error = StdStream::Null;
    auto child = errorLog.empty()
                     ? spawn({program}, &env, options)
                     : spawn({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", program, errorLog}, &env, options);
    if (child) pid_ = *child;
    return child;
  }
  std::optional<pid_t> pid() const { return pid_; }
  // Kills it (SIGKILL) and reaps it.
  void stop() {
    if (!pid_) return;
    ::kill(*pid_, SIGKILL);
    (void)waitFor(*pid_, 5);
    pid_.reset();
  }
  // Leaves it to the caller, who has ended it.
  void forget() { pid_.reset(); }

 private:
  std::optional<pid_t> pid_;
};

}  // namespace gp::x11test
