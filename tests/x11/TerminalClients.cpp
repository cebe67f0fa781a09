/*
 * Starts xterms and a tmux server for a test and keeps what is needed to stop them again. The
 * constructor makes a temporary folder that serves as home for the programs and holds the tmux
 * socket. Each xterm's pid is recorded as soon as it is known, then its window is looked up
 * through the display probe and its terminal through the process table. The destructor works from
 * those records, so it also covers an xterm that never came up.
 */
#include "tests/support/QuietSpawn.h"
#include "tests/x11/TerminalClients.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"

namespace gp::x11test {

TerminalClients::TerminalClients(std::string display, DisplayProbe& probe, std::function<void()> pump)
    : display_(std::move(display)), probe_(probe), pump_(std::move(pump)) {
  char pattern[] = "/tmp/gp-terminals-XXXXXX";
  if (mkdtemp(pattern)) dir_ = pattern;
  socket_ = dir_ + "/tmux.sock";
}

TerminalClients::~TerminalClients() {
  // The server is asked to quit while its socket still exists, so this comes before the folder is
  // removed.
  if (tmuxStarted_) (void)tmux({"kill-server"});
  for (pid_t pid : started_) test::stopGroup(pid, 1);
  if (!dir_.empty()) (void)files::removeTree(dir_);
}

std::vector<std::string> TerminalClients::environment() const {
  return {"DISPLAY=" + display_, "HOME=" + dir_, "PATH=/usr/bin:/bin", "TERM=xterm", "LANG=C.UTF-8"};
}

std::optional<Xterm> TerminalClients::xterm(const std::string& title, int x, int y,
                                            std::vector<std::string> command, bool detached) {
  std::vector<std::string> argv = {"xterm", "-geometry", "60x12+" + std::to_string(x) + "+" + std::to_string(y),
                                   "-T", title, "-e"};
  argv.insert(argv.end(), command.begin(), command.end());
  auto env = environment();
  std::optional<pid_t> pid;
  // The word "sh" fills $0, so "$@" starts at "xterm". The redirections leave the pid from echo as
  // the only output, which atoi reads below.
  if (detached) {
    // A session of its own (its group is its pid, as with the others), its
    // starter gone at once; the starter says which pid it got.
    argv.insert(argv.begin(), {"/bin/sh", "-c", "setsid \"$@\" </dev/null >/dev/null 2>&1 & echo $!", "sh"});
    auto ran = run(argv, &env, 5);
    if (!ran || ran->exitCode != 0) return std::nullopt;
    pid = static_cast<pid_t>(std::atoi(ran->out.c_str()));
    if (*pid <= 0) return std::nullopt;
  } else {
    auto spawned = ::gp::test::spawnQuietGroup(argv, env);
    if (!spawned) return std::nullopt;
    pid = *spawned;
  }
  started_.push_back(*pid);
  Xterm t;
  t.pid = *pid;
  // An xterm takes a few seconds where the machine is busy (an editor
  // starting beside it, a CI machine of two cores): up to 15 s.
  const auto by = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Window and terminal may turn up in different passes; each is kept once found, and the loop
  // ends when both are known or time is up.
  while ((t.window == 0 || t.tty.empty()) && std::chrono::steady_clock::now() < by) {
    pump_();
    for (uint32_t w : probe_.cardinals(probe_.root(), "_NET_CLIENT_LIST")) {
      auto owner = probe_.cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == t.pid) t.window = w;
    }
    for (pid_t child : processes_.children(t.pid)) {
      auto info = processes_.info(child);
      if (info && !info->terminalName.empty()) {
        t.program = child;
        t.tty = info->terminalName;
      }
    }
  }
  if (t.window == 0 || t.tty.empty()) return std::nullopt;
  return t;
}

std::optional<std::string> TerminalClients::tmux(std::vector<std::string> args) {
  // With /dev/null as its configuration, the server does not take on the user's tmux settings.
  std::vector<std::string> argv = {"tmux", "-S", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto env = environment();
  auto ran = run(argv, &env, 5);
  if (!ran || ran->exitCode != 0) return std::nullopt;
  return ran->out;
}

bool TerminalClients::startTmux() {
  tmuxStarted_ = tmux({"new-session", "-d", "-s", "gp", "-x", "80", "-y", "24", "sleep", "600"}).has_value();
  return tmuxStarted_;
}

}  // namespace gp::x11test
