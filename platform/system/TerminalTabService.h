#pragma once
// A terminal program that keeps many windows in one process and answers on a
// service of its own (GNOME Terminal, Konsole): asked for the tab on a
// terminal device, it makes that tab the current one of its window and says
// what the window shows now, so the jump raises that window and not merely
// the process's front one. Implementations live above this floor (they speak
// on the session bus); the jump only sees this interface. Blocking; called
// from the jump's queue.
#include <sys/types.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class ProcessTable;

struct TerminalTabRequest {
  const ProcessTable& processes;
  pid_t terminalPid = 0;          // the terminal program's process
  std::string program;            // its command name ("konsole")
  std::string device;             // "/dev/pts/3"
  std::vector<pid_t> onTerminal;  // the processes on it, the shell first
};

struct TerminalTabPick {
  // The title the tab shows, which its window shows now too; empty when the
  // service does not say.
  std::string title;
  // The program brought the window forward itself: when no window can be
  // told by its title, raising the process's front one would undo that.
  bool presented = false;
};

class TerminalTabService {
 public:
  virtual ~TerminalTabService() = default;
  // Whether the terminal program of this command name is one it speaks to.
  virtual bool handles(std::string_view program) const = 0;
  // Fails when the program does not answer, is not who it claims to be, or
  // has no tab on the device.
  virtual Expected<TerminalTabPick> pick(const TerminalTabRequest& request) = 0;
  // Shows `mark` as the title of the tab on the device, for as long as a jump
  // needs to tell the tab's window among several with one title; the
  // function given back takes the tab's own title back. Fails where the
  // service cannot (the jump then asks the terminal through its device).
  virtual Expected<std::function<void()>> markTab(const TerminalTabRequest& request, const std::string& mark) {
    (void)request;
    (void)mark;
    return makeError("this terminal's service shows no title of ours", ENOSYS);
  }
};

}  // namespace gp
