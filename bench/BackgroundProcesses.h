#pragma once
// The rest of a user's machine for the app benchmarks: `count` extra
// processes, as browsers, editors, language servers and desktop services
// leave running. Nineteen in twenty are detached from any terminal; the rest
// sit in groups of five (a shell and its jobs) on pseudo-terminals of their
// own. Each one is a fork of this program that renames itself and waits, so
// starting a thousand takes well under a second; all are killed and reaped
// when the object goes. Start them before any thread: a fork copies only the
// calling thread.
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace gp::bench {

class BackgroundProcesses {
 public:
  explicit BackgroundProcesses(int count) {
    static const char* const kNames[] = {"firefox",     "Web Content", "Isolated Web Co", "code",
                                         "rust-analyzer", "clangd",    "gopls",           "node",
                                         "pipewire",    "gsd-xsettings", "tracker-miner-f", "evolution-alar",
                                         "Xwayland",    "dbus-daemon", "gvfsd-metadata",  "python3"};
    static const char* const kShellNames[] = {"bash", "vim", "less", "make", "ssh"};
    int onTerminals = count / 20 / 5 * 5;
    for (int i = 0; i < onTerminals; i += 5) startTerminalGroup(kShellNames, 5);
    for (int i = onTerminals; i < count; ++i) startDetached(kNames[i % 16]);
  }
  ~BackgroundProcesses() {
    for (pid_t group : groups_) ::kill(-group, SIGKILL);
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
    for (int fd : masters_) ::close(fd);
  }
  BackgroundProcesses(const BackgroundProcesses&) = delete;
  BackgroundProcesses& operator=(const BackgroundProcesses&) = delete;

  // Processes this object started and still holds (those on terminals counted).
  int count() const { return started_; }
  // Waits until the processes are a few seconds old, as a desktop's are: the
  // app looks again at every update at a process that has just started.
  void settle() const { ::sleep(3); }

 private:
  [[noreturn]] static void waitForever(const char* name) {
    ::prctl(PR_SET_NAME, name, 0, 0, 0);
    for (;;) ::pause();
  }

  void startDetached(const char* name) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setsid();
      waitForever(name);
    }
    if (pid > 0) {
      pids_.push_back(pid);
      ++started_;
    }
  }

  // A session leader on a fresh terminal with `size - 1` children on it.
  void startTerminalGroup(const char* const* names, int size) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    pid_t leader = ::fork();
    if (leader == 0) {
      ::close(master);
      if (::login_tty(slave) != 0) ::_exit(126);
      for (int i = 1; i < size; ++i) {
        if (::fork() == 0) waitForever(names[i]);
      }
      waitForever(names[0]);
    }
    ::close(slave);
    if (leader <= 0) {
      ::close(master);
      return;
    }
    masters_.push_back(master);
    groups_.push_back(leader);
    pids_.push_back(leader);
    started_ += size;
  }

  std::vector<pid_t> pids_;
  std::vector<pid_t> groups_;
  std::vector<int> masters_;
  int started_ = 0;
};

// How many extra processes the app benchmarks start around the app:
// GP_BENCH_EXTRA, else 1,000 (what a desktop with a browser, an editor and
// its language servers runs).
inline int extraProcessCount() {
  const char* v = std::getenv("GP_BENCH_EXTRA");
  return v && *v ? std::atoi(v) : 1000;
}

// A benchmark program's main with the extra processes around it: they are
// started first, before any thread (they are forks of this program).
inline int runAmongExtraProcesses(int argc, char** argv) {
  BackgroundProcesses machine(extraProcessCount());
  machine.settle();
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("extra_processes", std::to_string(machine.count()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace gp::bench
