/*
 * Kills and reaps the programs a test starts once their owner goes, and reads /proc to find the X
 * display that belongs to a compositor. The search prefers an Xwayland child, whose command line
 * names both display and authority file; without one it falls back to the X sockets among the
 * compositor's own descriptors. The path functions look executables up in the folder from
 * GP_TEST_DESKTOP_BIN before the system ones, reading the environment anew at each call. Failures
 * come back as -1 or empty strings.
 */
#include "tests/support/QuietSpawn.h"
#include "tests/wayland/CompositorProcesses.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"

namespace gp::wayland::test {

ProcessGroups::~ProcessGroups() {
  // Newest first, so a program goes before the earlier ones it may rely on. The negative pid
  // signals the whole group, children included, while the wait covers just the launched process.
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

namespace {

// The X display whose socket `compositor` itself listens on (":N"), for a
// compositor that starts Xwayland only when the first X client comes (KWin 6):
// the socket inodes among its descriptors, looked up in /proc/net/unix.
std::string displayListenedBy(pid_t compositor) {
  const std::string fds = "/proc/" + std::to_string(compositor) + "/fd";
  auto names = files::listDir(fds);
  if (!names) return {};
  std::set<std::string> inodes;
  for (const auto& name : *names) {
    char target[64] = {};
    const ssize_t n = ::readlink((fds + "/" + name).c_str(), target, sizeof target - 1);
    // readlink writes no terminator and gives -1 for a descriptor closed since the listing; that
    // becomes an empty link, which matches nothing.
    const std::string link(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    // "socket:[12345]" has 14 characters: 8 before the number and one after leave the 5 digits.
    if (link.starts_with("socket:[") && link.ends_with("]")) inodes.insert(link.substr(8, link.size() - 9));
  }
  std::ifstream unix("/proc/net/unix");
  constexpr std::string_view kSockets = "/tmp/.X11-unix/X";
  for (std::string line; std::getline(unix, line);) {
    std::istringstream fields(line);
    std::string slot, refs, protocol, flags, type, state, inode, path;
    // A socket without a path has seven fields and is dropped here.
    if (!(fields >> slot >> refs >> protocol >> flags >> type >> state >> inode >> path)) continue;
    if (!inodes.contains(inode)) continue;
    // An abstract socket is listed with a leading @, so "@/tmp/.X11-unix/X1" also gives ":1".
    if (path.starts_with("@")) path.erase(0, 1);
    if (path.starts_with(kSockets)) return ":" + path.substr(kSockets.size());
  }
  return {};
}

}  // namespace

XwaylandServer xwaylandOf(pid_t compositor) {
  auto names = files::listDir("/proc");
  if (!names) return {};
  for (const auto& name : *names) {
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat("/proc/" + name + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name in parentheses may itself hold spaces or parentheses, so state and parent
    // are read after the last one.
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
  return {displayListenedBy(compositor), {}};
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
    // An empty PATH entry would otherwise be tried as "/" plus the name.
    if (end > start && installed(candidate.c_str())) return candidate;
    start = end + 1;
  }
  return {};
}

std::string helperPath(const std::string& name) {
  const char* desktops = std::getenv("GP_TEST_DESKTOP_BIN");
  for (const std::string& folder : {std::string(desktops ? desktops : ""), std::string("/usr/libexec")}) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && installed(candidate.c_str())) return candidate;
  }
  return {};
}

}  // namespace gp::wayland::test
