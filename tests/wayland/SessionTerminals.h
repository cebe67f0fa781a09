#pragma once
// Three sessions the way people run them on a Wayland desktop, each needing
// the user: one in foot, one in a GNOME Terminal window, one in a tmux pane
// that a second foot shows, with another pane of that window selected. The
// terminals are the running system's (on the PATH the tests give their
// children); tmux's server is this machine's, ended with the object.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "tests/wayland/CompositorProcesses.h"
#include "tests/wayland/ProgramOnDesktop.h"

namespace gp::wayland::test {

class SessionTerminals {
 public:
  // `env`: the terminals' environment (the bus, the display, the home).
  // `folder`: where tmux's socket goes.
  static Expected<std::unique_ptr<SessionTerminals>> start(const ProgramOnDesktop& program, ProcessGroups& children,
                                                           const std::vector<std::string>& env,
                                                           const std::string& folder);
  ~SessionTerminals();
  SessionTerminals(const SessionTerminals&) = delete;
  SessionTerminals& operator=(const SessionTerminals&) = delete;

  // The processes whose windows show each session.
  pid_t foot() const { return foot_; }
  pid_t gnomeTerminal() const { return gnomeTerminal_; }
  pid_t tmuxFoot() const { return tmuxFoot_; }
  // The session's tmux pane ("%1"), and the pane selected in its window now.
  const std::string& sessionPane() const { return pane_; }
  std::string selectedPane() const;

 private:
  SessionTerminals() = default;
  std::string tmux(std::vector<std::string> args) const;

  std::vector<std::string> env_;
  std::string socket_;
  std::string pane_;
  pid_t foot_ = -1, gnomeTerminal_ = -1, tmuxFoot_ = -1;
};

}  // namespace gp::wayland::test
