#pragma once
// Helpers shared by the app benchmarks: a temporary home folder with a long
// events log, and fake
// Claude Code sessions: a program named `claude` (a link to /bin/sh that
// waits) leading its own session on a fresh pseudo-terminal in a project
// folder, with the hook files the status hook would have written.
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <fcntl.h>
#include <limits.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/system/ProcStat.h"

namespace gp::bench {

// A "VmRSS"-style field of /proc/<pid>/status in megabytes.
inline double statusMegabytes(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  }
  return -1;
}

// Resident memory of a process split by what it maps, in megabytes, from
// /proc/<pid>/smaps: the program's own file, font files, the heap, anonymous
// mappings (thread stacks, large blocks such as the events list) and shared
// libraries.
struct ResidentSplit {
  double program = 0, fonts = 0, heap = 0, anonymous = 0, libraries = 0, other = 0;
};

inline ResidentSplit residentSplit(pid_t pid, const std::string& program) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  ResidentSplit split;
  double* part = &split.other;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Rss:") {
      double kb = 0;
      fields >> kb;
      *part += kb / 1024.0;
      continue;
    }
    // A mapping's header: "start-end perms offset dev inode [name]".
    if (first.find('-') == std::string::npos || first.back() == ':') continue;
    std::string perms, offset, dev, inode, name;
    fields >> perms >> offset >> dev >> inode;
    std::getline(fields >> std::ws, name);
    if (name.empty()) part = &split.anonymous;
    else if (name == "[heap]") part = &split.heap;
    else if (name == program) part = &split.program;
    else if (name.find("/fonts/") != std::string::npos) part = &split.fonts;
    else if (name.find(".so") != std::string::npos) part = &split.libraries;
    else part = &split.other;
  }
  return split;
}

// What a process has run so far, read two ways. Its status line counts every
// thread the process ever had, but only in whole clock ticks (10 ms: as much
// as a 0.1% share of a 10 s window); the scheduler's running time of each
// live thread (schedstat) is exact but forgets threads that ended.
struct CpuSample {
  double ticks = -1;  // seconds, whole ticks, every thread ever
  double exact = 0;   // seconds, the live threads
  double slices = 0;  // times the live threads were put on a core: their wake-ups, near enough
  std::vector<std::string> threads;  // the live threads' ids, as listed
};

inline CpuSample cpuSample(pid_t pid) {
  CpuSample out;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream in(proc + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return out;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atof(f.c_str());
    if (i == 15) stime = std::atof(f.c_str());
  }
  out.ticks = (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  if (auto tasks = files::listDir(proc + "/task")) {
    out.threads = *tasks;
    std::sort(out.threads.begin(), out.threads.end());
    for (const std::string& task : out.threads) {
      std::ifstream sched(proc + "/task/" + task + "/schedstat");
      // "run ns, waiting ns, slices run"
      double ns = 0, waited = 0, slices = 0;
      if (sched >> ns) out.exact += ns / 1e9;
      if (sched >> waited >> slices) out.slices += slices;
    }
  }
  return out;
}

// CPU seconds a process has run so far: of the two readings above, the
// larger is the nearer. For the time run between two moments take two
// samples and cpuSecondsBetween: the larger reading may be the ticks at one
// end and the exact time at the other, up to a tick apart.
inline double cpuSeconds(pid_t pid) {
  const CpuSample s = cpuSample(pid);
  return s.ticks < 0 ? -1 : std::max(s.ticks, s.exact);
}

// CPU seconds run between two samples of one process. While the same threads
// live at both ends (no thread started or ended in between) the difference of
// their schedstat times is exact; otherwise a thread's time is missing from
// one end and only the tick count covers it.
inline double cpuSecondsBetween(const CpuSample& before, const CpuSample& after) {
  if (before.threads == after.threads && !before.threads.empty()) return after.exact - before.exact;
  return std::max(after.ticks - before.ticks, after.exact - before.exact);
}

// Wake-ups between two samples of one process (slices run), while the same
// threads live at both ends; else none can be told (-1).
inline double wakeupsBetween(const CpuSample& before, const CpuSample& after) {
  if (before.threads != after.threads || before.threads.empty()) return -1;
  return after.slices - before.slices;
}

// How long a measuring window lasts: GP_BENCH_WINDOW seconds, else `fallback`.
inline double windowSeconds(double fallback) {
  const char* v = std::getenv("GP_BENCH_WINDOW");
  double s = v ? std::atof(v) : 0;
  return s > 0 ? s : fallback;
}

// Starts a program with its streams on /dev/null.
inline Expected<pid_t> spawnQuietly(const std::string& program, const std::vector<std::string>& env) {
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  // GP_BENCH_APP_LOG=1 lets the program's log through, to see why a run failed.
  options.error = std::getenv("GP_BENCH_APP_LOG") ? StdStream::Inherit : StdStream::Null;
  return spawn({program}, &env, options);
}

// The built `glimmerpod` beside the running benchmark.
inline std::string programPath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string self(buf, static_cast<std::size_t>(n));
  return self.substr(0, self.rfind('/')) + "/glimmerpod";
}

// Replaces a file as the status hook does: a temporary file beside it,
// written and renamed over it, with no flush to disk in between.
inline void hookWrite(const std::string& path, const std::string& content) {
  std::string temp = path.substr(0, path.rfind('/') + 1) + "." + std::string(files::baseName(path)) +
                     ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

class TempHome {
 public:
  TempHome() {
    std::string pattern = "/tmp/gp-bench-app-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern : "/tmp/gp-bench-app";
    (void)files::makeDirs(file("bin"));
    (void)files::makeDirs(file(".claude/sessions"));  // Claude Code keeps it
    claude_ = file("bin/claude");
    (void)::symlink("/bin/sh", claude_.c_str());
  }
  ~TempHome() { (void)files::removeTree(path_); }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return files::joinPath(path_, name); }
  std::string dataDir() const { return file(".claude/glimmerpod"); }
  const std::string& claude() const { return claude_; }

 private:
  std::string path_;
  std::string claude_;
};

// A long history in the events log, as a year of heavy use leaves it:
// GP_BENCH_LOG_MB megabytes (else 32) of finished tasks. Returns its size in
// megabytes.
inline double writeLongEventsLog(const TempHome& home) {
  const char* v = std::getenv("GP_BENCH_LOG_MB");
  const double megabytes = v && *v ? std::atof(v) : 32;
  (void)files::makeDirs(home.dataDir());
  const std::string path = files::joinPath(home.dataDir(), "events.jsonl");
  usagebench::LogGenerator().writeFile(path, static_cast<std::size_t>(megabytes * 1024 * 1024));
  auto info = files::stat(path);
  return info ? static_cast<double>(info->size) / (1024.0 * 1024.0) : 0;
}

// The app's environment in a temporary home.
inline std::vector<std::string> appEnvironment(const TempHome& home) {
  return {"HOME=" + home.path(), "PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + home.file(".config")};
}

// One interactive session: `claude` waiting on its own terminal in `cwd`.
class FakeSession {
 public:
  FakeSession(const TempHome& home, const std::string& folder) {
    cwd_ = home.file(folder);
    (void)files::makeDirs(cwd_);
    char resolved[PATH_MAX];
    if (::realpath(cwd_.c_str(), resolved)) cwd_ = resolved;
    int slave = -1;
    char name[256] = {0};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
    tty_ = terminalNameFromPath(name);
    std::string claude = home.claude();
    std::string homeVar = "HOME=" + home.path();
    std::vector<char*> argv = {claude.data(), const_cast<char*>("-c"),
                               const_cast<char*>("sleep 3600 & wait"), nullptr};
    std::vector<char*> envp = {homeVar.data(), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      if (::login_tty(slave) != 0 || ::chdir(cwd_.c_str()) != 0) ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(slave);
  }
  ~FakeSession() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  FakeSession(const FakeSession&) = delete;
  FakeSession& operator=(const FakeSession&) = delete;

  bool started() const { return pid_ > 0 && !tty_.empty(); }
  const std::string& tty() const { return tty_; }
  const std::string& cwd() const { return cwd_; }

  // What the status hook leaves for this terminal.
  void writeHookFiles(const std::string& dataDir, const std::string& status,
                      const std::string& title) const {
    (void)files::makeDirs(dataDir);
    (void)files::writeAtomic(files::joinPath(dataDir, "state-" + tty_), status + "\n");
    (void)files::writeAtomic(files::joinPath(dataDir, "title-" + tty_), title + "\n");
  }
  void writeState(const std::string& dataDir, const std::string& status) const {
    hookWrite(files::joinPath(dataDir, "state-" + tty_), status + "\n");
  }
  // What one run of the status hook leaves: the state and title files
  // replaced and a line appended to the events log, within a millisecond.
  void hookRun(const std::string& dataDir, const std::string& status) const {
    writeState(dataDir, status);
    hookWrite(files::joinPath(dataDir, "title-" + tty_), "Task on " + tty_ + "\n");
    std::string line = R"({"ts":)" + std::to_string(::time(nullptr)) + R"(,"date":"2027-01-15","event":")" +
                       (status == "working" ? "run" : "done") + R"(","project":")" + cwd_ + R"(","tty":")" +
                       tty_ + R"(","tok_in":10,"tok_out":5})" + "\n";
    int fd = ::open(files::joinPath(dataDir, "events.jsonl").c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string tty_;
  std::string cwd_;
};

// `count` sessions spread over `count / 4` (at least one) project folders.
inline std::vector<std::unique_ptr<FakeSession>> startSessions(const TempHome& home, int count) {
  std::vector<std::unique_ptr<FakeSession>> out;
  int folders = count / 4 > 0 ? count / 4 : 1;
  for (int i = 0; i < count; ++i) {
    auto s = std::make_unique<FakeSession>(home, "work/project-" + std::to_string(i % folders));
    if (!s->started()) break;
    s->writeHookFiles(home.dataDir(), i % 3 == 0 ? "needs" : "working", "Task " + std::to_string(i));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace gp::bench
