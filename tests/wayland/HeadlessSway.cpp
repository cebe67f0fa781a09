/*
 * Runs a headless sway with Xwayland for tests and drives it over sway's IPC socket. start()
 * prepares the runtime folder, spawns sway, then checks the IPC socket, the Wayland socket and the
 * X display in that order; a failed step puts its reason in `why` and returns null. The query and
 * wait methods share the ipc_ connection and the runtime folder that start() set up. The
 * destructor first kills what sway launched, then ends sway's own process group.
 */
#include "tests/support/QuietSpawn.h"
#include "tests/wayland/HeadlessSway.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"

namespace gp::swaytest {

namespace {
using Clock = std::chrono::steady_clock;

// `timeout` is in seconds, so 0.5 gives a 500 ms deadline. The condition is tried before the clock
// is read, so it runs at least once even with a timeout of 0.
bool waitUntil(const std::function<bool()>& done, double timeout) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(timeout * 1000));
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The first entry of `dir` whose name starts with `prefix`.
std::optional<std::string> entryStartingWith(const std::string& dir, const std::string& prefix,
                                             const std::string& notEndingWith = "") {
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    // With ".lock" as the suffix, "wayland-1.lock" is passed over and "wayland-1" is taken. The
    // size test keeps the subtraction below from wrapping on short names.
    if (!notEndingWith.empty() && name.size() >= notEndingWith.size() &&
        name.compare(name.size() - notEndingWith.size(), notEndingWith.size(), notEndingWith) == 0)
      continue;
    found = dir + "/" + name;
    break;
  }
  closedir(d);
  return found;
}
}  // namespace

std::unique_ptr<HeadlessSway> HeadlessSway::start(std::string* why) {
  std::unique_ptr<HeadlessSway> self(new HeadlessSway());
  const std::string dir = self->dir_.path();
  std::vector<std::string> argv = {"sway", "-c", dir + "/config"};
  if (::getuid() == 0) {
    passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
      *why = "running as root and there is no user \"nobody\" to run sway as";
      return nullptr;
    }
    // sway will run as nobody and has to create its sockets in this folder.
    if (::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      *why = "cannot hand the runtime folder to nobody";
      return nullptr;
    }
    self->asUser_ = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                     "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
    // The command becomes "setpriv ... -- sway -c ...". setpriv execs its command in place, so the
    // spawned pid is still sway's.
    argv.insert(argv.begin(), self->asUser_.begin(), self->asUser_.end());
  }
  self->uid_ = ::geteuid() == 0 ? ::getpwnam("nobody")->pw_uid : ::geteuid();
  ::chmod(dir.c_str(), 0700);
  {
    std::ofstream config(dir + "/config");
    config << "xwayland force\n"
              "output * resolution 1600x1000 position 0 0\n"
              "focus_follows_mouse no\n"
              "default_border none\n";
  }
  // stopClients() looks for this exact XDG_RUNTIME_DIR entry, so both places must build the same
  // string.
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir,     "HOME=" + dir,
                                  "PATH=/usr/local/bin:/usr/bin:/bin", "WLR_BACKENDS=headless",
                                  "WLR_LIBINPUT_NO_DEVICES=1",  "WLR_RENDERER=pixman",
                                  "XDG_SESSION_TYPE=wayland",   "LANG=C.UTF-8", "SHELL=/bin/sh"};
  // In its own folder: under root sway's user may not enter the test's
  // (a clone in root's home), and what sway starts begins where sway is.
  auto pid = ::gp::test::spawnQuietGroup(argv, env, dir);
  if (!pid) {
    *why = "sway does not start: " + pid.error().message;
    return nullptr;
  }
  // From here on an early return destroys `self` with pid_ set, and the destructor stops sway.
  self->pid_ = *pid;
  // Its IPC socket, then an answer on it.
  if (!waitUntil([&] { return entryStartingWith(dir, "sway-ipc.").has_value(); }, 10)) {
    *why = "sway made no IPC socket";
    return nullptr;
  }
  self->ipcSocket_ = *entryStartingWith(dir, "sway-ipc.");
  auto ipc = sway::SwayIpc::connect(self->ipcSocket_);
  if (!ipc || !(*ipc)->requestJson(sway::Message::GetWorkspaces)) {
    *why = "sway does not answer on its IPC socket";
    return nullptr;
  }
  self->ipc_ = std::move(*ipc);
  // The socket has a lock file beside it with the same prefix, hence the excluded suffix.
  auto wayland = entryStartingWith(dir, "wayland-", ".lock");
  if (!wayland) {
    *why = "sway made no Wayland socket";
    return nullptr;
  }
  self->waylandSocket_ = *wayland;
  // Xwayland's display, as sway hands it to what it runs.
  if (!self->exec("echo $DISPLAY > " + dir + "/display.tmp && mv " + dir + "/display.tmp " + dir + "/display")) {
    *why = "sway runs no commands";
    return nullptr;
  }
  // The rename makes "display" appear with its line already complete. An unset DISPLAY leaves a
  // lone newline, which comes back as an empty string.
  auto display = self->waitForFile("display");
  if (!display || display->empty()) {
    *why = "sway started no Xwayland";
    return nullptr;
  }
  self->x11Display_ = *display;
  // Xwayland listens once its socket is there.
  const std::string x11Socket = "/tmp/.X11-unix/X" + self->x11Display_.substr(1);
  if (!waitUntil([&] { return ::access(x11Socket.c_str(), F_OK) == 0; }, 10)) {
    *why = "Xwayland did not come up";
    return nullptr;
  }
  return self;
}

// What sway ran sits in sessions of its own (a tmux server even leaves
// them): each is known by the runtime folder in its environment.
void HeadlessSway::stopClients() {
  const std::string mark = "XDG_RUNTIME_DIR=" + dir();
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (dirent* e = readdir(proc)) {
    // atoi gives 0 for entries such as "self", so the next line skips them along with init. sway
    // itself is left to the destructor.
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 1 || pid == pid_) continue;
    std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
    // Entries are separated by NUL bytes. An environ that cannot be read yields none, and that
    // process is left alone.
    for (std::string entry; std::getline(environ, entry, '\0');) {
      if (entry != mark) continue;
      ::kill(pid, SIGKILL);
      break;
    }
  }
  closedir(proc);
}

HeadlessSway::~HeadlessSway() {
  if (pid_ <= 0) return;
  stopClients();
  ::kill(-pid_, SIGTERM);
  // 200 rounds of 10 ms give sway about two seconds to exit on SIGTERM before the whole group is
  // killed.
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      ::kill(-pid_, SIGKILL);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(-pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

// Gives a path that sway's user can execute. Without a user switch that is the program itself;
// otherwise `test -x` is run as that user, and anything but a timely exit code of 0 leads to a
// copy in the runtime folder.
std::string HeadlessSway::runnable(const std::string& program) {
  if (asUser_.empty()) return program;
  std::vector<std::string> probe = asUser_;
  for (const std::string& word : {std::string("test"), std::string("-x"), program}) probe.push_back(word);
  SpawnOptions quiet;
  quiet.input = quiet.output = quiet.error = StdStream::Null;
  quiet.workingDirectory = dir();
  auto child = spawn(probe, nullptr, quiet);
  if (child && waitFor(*child, 10).valueOr(-1) == 0) return program;
  // "/root/build/app" becomes "app" in the runtime folder, so programs with the same last path
  // component share one target.
  const std::string copy = dir() + "/" + program.substr(program.rfind('/') + 1);
  if (!files::copyTree(program, copy).ok() || ::chown(copy.c_str(), uid_, static_cast<gid_t>(-1)) != 0) return program;
  return copy;
}

// The result covers only the IPC command, not how the launched program fares; start() therefore
// waits for a file as proof.
bool HeadlessSway::exec(const std::string& command) {
  // sway hands the rest of the line to the shell as written.
  return static_cast<bool>(ipc_->command("exec " + command));
}

// A failed query looks the same as having no windows, so pollers simply try again.
std::vector<sway::SwayWindow> HeadlessSway::views() {
  auto views = sway::currentViews(*ipc_);
  return views ? *views : std::vector<sway::SwayWindow>{};
}

std::optional<sway::SwayWindow> HeadlessSway::focused() {
  for (auto& v : views())
    if (v.focused) return v;
  return std::nullopt;
}

std::optional<sway::SwayWindow> HeadlessSway::waitForView(const std::function<bool(const sway::SwayWindow&)>& match,
                                                          double timeout) {
  // Holds a copy, since the list from views() is gone after each poll.
  std::optional<sway::SwayWindow> found;
  waitUntil(
      [&] {
        for (auto& v : views())
          if (match(v)) {
            found = v;
            return true;
          }
        return false;
      },
      timeout);
  return found;
}

std::optional<std::string> HeadlessSway::waitForFile(const std::string& name, double timeout) {
  // A whole line: the file is made before the line is written into it.
  const std::string path = dir() + "/" + name;
  // Refilled on each poll; a missing file reads as empty and keeps the wait going.
  std::string out;
  if (!waitUntil(
          [&] {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            out = text.str();
            return !out.empty() && out.back() == '\n';
          },
          timeout))
    return std::nullopt;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace gp::swaytest
