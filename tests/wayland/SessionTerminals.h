#pragma once
// Three sessions the way people run them on a Wayland desktop, each needing
// the user: one in the desktop's native terminal (foot, Konsole), one in a
// GNOME Terminal window, one in a tmux pane that a second native terminal
// shows, with another pane of that window selected. The terminals are the
// running system's (on the PATH the tests give their children); tmux's
// server is this machine's, ended with the object.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "tests/wayland/CompositorProcesses.h"
#include "tests/wayland/ProgramOnDesktop.h"

namespace gp::wayland::test {

// A terminal program that runs the command after its arguments.
struct NativeTerminal {
  std::string name;  // "foot"; the session in it is titled "in-<name>"
  std::vector<std::string> argv;
  std::vector<std::string> env;  // added to the terminals' own
};
inline const NativeTerminal kFoot{"foot", {"foot"}, {}};
inline const NativeTerminal kKonsole{"konsole", {"konsole", "--separate", "-e"}, {"QT_QPA_PLATFORM=wayland"}};

class SessionTerminals {
 public:
  // `env`: the terminals' environment (the bus, the display, the home).
  // `folder`: where tmux's socket goes.
  static Expected<std::unique_ptr<SessionTerminals>> start(const ProgramOnDesktop& program, ProcessGroups& children,
                                                           const std::vector<std::string>& env,
                                                           const std::string& folder,
                                                           const NativeTerminal& native);
  ~SessionTerminals();
  SessionTerminals(const SessionTerminals&) = delete;
  SessionTerminals& operator=(const SessionTerminals&) = delete;

  // The processes whose windows show each session.
  pid_t native() const { return native_; }
  pid_t gnomeTerminal() const { return gnomeTerminal_; }
  pid_t tmuxTerminal() const { return tmuxTerminal_; }
  // The session's tmux pane ("%1"), and the pane selected in its window now.
  const std::string& sessionPane() const { return pane_; }
  std::string selectedPane() const;

 private:
  SessionTerminals() = default;
  std::string tmux(std::vector<std::string> args) const;

  std::vector<std::string> env_;
  std::string socket_;
  std::string pane_;
  pid_t native_ = -1, gnomeTerminal_ = -1, tmuxTerminal_ = -1;
};

}  // namespace gp::wayland::test
