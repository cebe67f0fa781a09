#pragma once
// Brings the terminal a session runs on to the front, on a desktop whose
// terminals know nothing of us, given the terminal's name ("pts3"):
//
// 1. a tmux pane (a process on the terminal names its server in TMUX): its
//    window and pane are selected and the client that shows its session
//    (else the one used last) switched to it, then the terminal window that
//    client runs in is raised;
// 2. otherwise the terminal program above the session's shell (the first
//    ancestor that owns a window): kitty and WezTerm are asked to pick the
//    tab through their remote control, where the user enabled it, also when
//    no window of theirs is in the list (then nothing else is raised);
// 3. and its window is raised, switching to its desktop first. Terminals
//    without such a command get their window raised only.
//
// Every helper runs from an argument vector with a time-out that kills it,
// and nothing runs for a name that is not plain. Blocks the calling thread
// for as long as the helpers take; any thread.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Expected.h"

namespace gp {

class CommandRunner;
class ProcessTable;
class Spaces;
class WindowList;
class Workspace;

struct TerminalJumpServices {
  const ProcessTable& processes;
  const WindowList& windows;
  Workspace& workspace;
  Spaces& spaces;
  CommandRunner& commands;
};

struct TerminalJumpResult {
  enum class Via { TmuxPane, RemoteControl, WindowOnly };
  Via via = Via::WindowOnly;
  std::uint32_t window = 0;  // the window raised; 0 when none was found (a tmux client without one,
                             // a terminal reached by its remote control only)
  pid_t terminalPid = 0;     // the process owning it
  std::string pane;          // the tmux pane ("%3") when via a pane
};

class TerminalJump {
 public:
  static constexpr double kCommandTimeout = 2.0;

  explicit TerminalJump(TerminalJumpServices services) : s_(services) {}

  // Fails (EINVAL) for a name that is not plain, and when neither a pane nor
  // a window belongs to the terminal.
  Expected<TerminalJumpResult> jump(std::string_view terminalName);
  // The window showing the terminal now, found as jump() finds it but
  // changing nothing: no pane selected, no tab picked, nothing raised. Fails
  // as jump() does.
  Expected<TerminalJumpResult> locate(std::string_view terminalName);

 private:
  Expected<TerminalJumpResult> reach(std::string_view terminalName, bool bringForward);
  bool tryTmux(const std::string& device, const std::string& socket, bool bringForward,
               TerminalJumpResult& result);
  bool tryRemote(const std::string& program, const std::string& device, pid_t shell, const std::string& listenOn);
  Expected<void> raise(std::uint32_t window);

  TerminalJumpServices s_;
};

}  // namespace gp
