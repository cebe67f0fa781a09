#pragma once
// The next-session key pressed once per session on a real compositor's
// desktop, as a user goes through the sessions that need them: each press
// goes to the next session (the program's log names it), whose terminal comes
// forward with the program's ring around it; a tmux session's pane is
// selected; every session is visited once. What differs by desktop (how the
// key is pressed, how its windows are seen, what else to check) comes in.
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

#include "platform/system/ScreenGeometry.h"
#include "platform/wayland/reported/ReportedDesktop.h"
#include "tests/wayland/ProgramOnDesktop.h"
#include "tests/wayland/SessionTerminals.h"

namespace gp::wayland::test {

struct NextSessionRound {
  std::function<bool()> press;  // one press of the next-session key
  // The test's loop run until `done` holds, at most `seconds`.
  std::function<bool(const std::function<bool()>& done, double seconds)> pumpUntil;
  std::function<ReportedDesktop()> desktop;             // as the desktop reports it now
  std::function<bool(const ScreenRect&)> ringAround;    // a ring of the program's covers the frame
  std::function<std::string()> ringSeen;                // what the last look at the ring saw; may be empty
  std::function<void(const std::string& session)> also;  // more checks once a session's terminal is up; may be empty
};

// `terminalOf`: each session's title → the process whose window shows it.
// Fails the test (fatally) where a press goes nowhere or a terminal is not
// raised; call it inside ASSERT_NO_FATAL_FAILURE.
void visitEverySession(const ProgramOnDesktop& program, const SessionTerminals& terminals,
                       const std::map<std::string, pid_t>& terminalOf, const NextSessionRound& round);

}  // namespace gp::wayland::test
