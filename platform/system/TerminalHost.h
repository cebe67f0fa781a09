#pragma once
// Who sits on a terminal and which window shows it: the processes whose
// controlling terminal it is, one of their environment variables, and the
// terminal program above them, found by walking up the parents (as discovery
// finds a session's host) to the first process that owns a window.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/WindowList.h"

namespace gp {

class ProcessTable;

struct TerminalHostWindow {
  pid_t pid = 0;        // the process that owns the window
  std::string program;  // its command name ("xterm")
  WindowInfo window;    // its front window
};

namespace terminalhost {

inline constexpr int kMaxParentSteps = 8;

// The processes on the terminal named `name` ("pts3"), the session leader
// (the shell the terminal started) first, then ascending.
std::vector<pid_t> processesOn(const ProcessTable& table, std::string_view name);
// The value of NAME in the first of `pids` whose environment has it.
std::optional<std::string> environmentValue(const ProcessTable& table, const std::vector<pid_t>& pids,
                                            std::string_view name);
// From `start` up its parents (at most kMaxParentSteps) to the first process
// owning a window of `windows` (front to back); that process's front
// ordinary window, else its front window of any layer.
std::optional<TerminalHostWindow> hostWindow(const ProcessTable& table, const std::vector<WindowInfo>& windows,
                                             pid_t start);

// From `start` up its parents (at most kMaxParentSteps) to the first process
// for which `wanted(command name)` holds, window or not.
struct TerminalProgram {
  pid_t pid = 0;
  std::string program;
};
std::optional<TerminalProgram> programAbove(const ProcessTable& table, pid_t start,
                                            const std::function<bool(const std::string&)>& wanted);

}  // namespace terminalhost
}  // namespace gp
