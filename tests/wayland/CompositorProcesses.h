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

// ":N", from the first argument of `compositor`'s Xwayland child; empty while it has none.
std::string xwaylandDisplayOf(pid_t compositor);

bool installed(const char* path);

}  // namespace gp::wayland::test
