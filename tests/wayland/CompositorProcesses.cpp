#include "tests/support/QuietSpawn.h"
#include "tests/wayland/CompositorProcesses.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"

namespace gp::wayland::test {

ProcessGroups::~ProcessGroups() {
  for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) {
    ::kill(-*it, SIGKILL);
    (void)waitFor(*it, 5);
  }
}

pid_t ProcessGroups::launch(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  auto pid = ::gp::test::spawnQuietGroup(argv, env);
  if (!pid) return -1;
  pids_.push_back(*pid);
  return *pid;
}

XwaylandServer xwaylandOf(pid_t compositor) {
  auto names = files::listDir("/proc");
  if (!names) return {};
  for (const auto& name : *names) {
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat("/proc/" + name + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2 || parent != compositor) continue;
    std::ifstream cmd("/proc/" + name + "/cmdline");
    std::vector<std::string> args;
    for (std::string arg; std::getline(cmd, arg, '\0');) args.push_back(arg);
    if (args.size() < 2 || args[0].find("Xwayland") == std::string::npos || !args[1].starts_with(":")) continue;
    XwaylandServer server{args[1], {}};
    for (std::size_t i = 2; i + 1 < args.size(); ++i)
      if (args[i] == "-auth") server.authority = args[i + 1];
    return server;
  }
  return {};
}

bool installed(const char* path) { return ::access(path, X_OK) == 0; }

std::string childPath() {
  const char* desktops = std::getenv("GP_TEST_DESKTOP_BIN");
  return (desktops && *desktops ? std::string(desktops) + ":" : std::string()) + "/usr/bin:/bin";
}

std::string programPath(const std::string& name) {
  const std::string path = childPath();
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string candidate = path.substr(start, end - start) + "/" + name;
    if (end > start && installed(candidate.c_str())) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace gp::wayland::test
