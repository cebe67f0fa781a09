#pragma once
// Real terminals on the tests' display: xterm windows whose programs sit on
// terminals of their own, and a private tmux server on a socket in a
// temporary folder. Everything started here is stopped when this goes.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/ProcTable.h"
#include "tests/x11/DisplayProbe.h"

namespace gp::x11test {

struct Xterm {
  pid_t pid = 0;        // the xterm process, which owns the window
  pid_t program = 0;    // what runs in it
  std::string tty;      // its terminal's name ("pts3")
  uint32_t window = 0;  // the client window
};

class TerminalClients {
 public:
  // `pump` runs the test's loop a little while waiting.
  TerminalClients(std::string display, DisplayProbe& probe, std::function<void()> pump);
  ~TerminalClients();

  // An xterm at (x, y) titled `title` running `command`; none when it does
  // not come up managed within 15 seconds. A `detached` one is left to
  // the system's first process, as one started from a desktop's launcher:
  // the app finds a session's host application by walking up to there.
  std::optional<Xterm> xterm(const std::string& title, int x, int y, std::vector<std::string> command,
                             bool detached = false);
  // The private tmux server's socket; made with a session "gp" running `sleep`.
  const std::string& tmuxSocket() const { return socket_; }
  bool startTmux();
  // Runs tmux on the private server; its output, none when it failed.
  std::optional<std::string> tmux(std::vector<std::string> args);
  std::vector<std::string> environment() const;
  const ProcTable& processes() const { return processes_; }

 private:
  std::string display_;
  DisplayProbe& probe_;
  std::function<void()> pump_;
  std::string dir_;
  std::string socket_;
  bool tmuxStarted_ = false;
  std::vector<pid_t> started_;
  ProcTable processes_;
};

}  // namespace gp::x11test
