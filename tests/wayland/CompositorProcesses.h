#pragma once
// Helpers of the real-compositor tests: programs started in process groups
// of their own and killed with them, and the display a compositor's Xwayland
// child serves.
#include <sys/types.h>

#include <string>
#include <vector>

namespace gp::wayland::test {

class ProcessGroups {
 public:
  ~ProcessGroups();
  // -1 when it did not start.
  pid_t launch(const std::vector<std::string>& argv, const std::vector<std::string>& env);

 private:
  std::vector<pid_t> pids_;
};

// What an X client needs to reach `compositor`'s Xwayland child: its display
// (":N", from its first argument; empty while there is none) and the
// authority file it checks ("-auth", empty when it checks none). A
// compositor that starts Xwayland on demand (KWin 6) has no child yet: then
// the display whose socket the compositor listens on, with no authority.
struct XwaylandServer {
  std::string display;
  std::string authority;
};
XwaylandServer xwaylandOf(pid_t compositor);

bool installed(const char* path);

// The PATH of the programs a test starts: the folder named by
// GP_TEST_DESKTOP_BIN first when it is set, then /usr/bin:/bin. A folder of
// wrappers there runs the tests against another system's desktops
// (tools/trixie-desktops/run-checks: GNOME Shell 48 and KWin 6 from a Debian
// 13 root, with the folder on the tests' own PATH too, where the programs
// they start directly are looked up).
std::string childPath();
// `name` on that PATH; "" when it is nowhere there.
std::string programPath(const std::string& name);
// A program the desktop starts for itself (/usr/libexec/`name`): from the
// folder GP_TEST_DESKTOP_BIN names when it is there, else the system's; ""
// when it is in neither.
std::string helperPath(const std::string& name);

}  // namespace gp::wayland::test
