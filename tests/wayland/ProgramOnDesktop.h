#pragma once
// The built program on a real compositor's desktop, as a user runs it, its
// standard error in a log file of the test's folder; and `claude` sessions as
// Claude Code and the status hook leave them: a process named claude on a
// terminal, in a project folder, and the hook's files for that terminal
// saying the session needs the user.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/system/ScreenGeometry.h"
#include "tests/wayland/CompositorProcesses.h"

namespace gp::wayland::test {

class ProgramOnDesktop {
 public:
  // `home`: the folder the program takes as its home.
  explicit ProgramOnDesktop(std::string home);

  // Starts the program with `env` (its HOME is set here) in `children`; -1
  // when it did not start.
  pid_t launch(ProcessGroups& children, std::vector<std::string> env);
  pid_t pid() const { return pid_; }
  std::string log() const;
  // Waits until the log holds `text`.
  bool logSays(const std::string& text, double timeout = 30) const;
  // The sessions its next-session key went to so far, by title, in order.
  std::vector<std::string> jumpTargets() const;

  // The program and arguments a terminal runs for the session `name`:
  // `claude` (a shell by that name) that moves into a project folder of the
  // home, writes its terminal's name where markNeeds finds it, and waits.
  std::vector<std::string> sessionCommand(const std::string& name) const;
  // Once that shell has run: the hook's files say the session needs the
  // user, titled `name`; its terminal's name ("pts3"), "" when it never ran.
  std::string markNeeds(const std::string& name, double timeout = 30) const;

 private:
  std::string home_;
  pid_t pid_ = -1;
};

// Whether an override-redirect window on `xwayland` (the program's ring is
// one) covers `frame`.
bool ringAround(const XwaylandServer& xwayland, const ScreenRect& frame);

}  // namespace gp::wayland::test
