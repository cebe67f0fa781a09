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
// authority file it checks ("-auth", empty when it checks none).
struct XwaylandServer {
  std::string display;
  std::string authority;
};
XwaylandServer xwaylandOf(pid_t compositor);

bool installed(const char* path);

}  // namespace gp::wayland::test
