// The built `glimmerpod` program end to end: a temporary home, a process named
// `claude` on its own pseudo-terminal in a project folder with its hook files,
// and the program started headless. The session's folder must reach the
// recent projects on disk, the program must log the session and toast it
// when it starts waiting, and SIGTERM must end it cleanly; SIGTERM and SIGINT
// end it within a second even while a scan reads a long events log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <optional>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/Text.h"
#include "platform/system/ProcStat.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/core/ForkingClient.h"
#include "tests/core/PtyProcess.h"

namespace gp {
namespace {

// The paths in projects.json; empty while it is missing or unreadable.
std::vector<std::string> recentProjects(const std::string& file) {
  std::vector<std::string> out;
  auto text = files::readFile(file, 1 << 20);
  if (!text) return out;
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_array()) return out;
  for (const auto& entry : *parsed) {
    if (entry.is_object() && entry.contains("path") && entry["path"].is_string()) {
      out.push_back(entry["path"].get<std::string>());
    }
  }
  return out;
}

// CPU seconds the thread named `name` of process `pid` has run, or -1 while
// it has none.
double threadCpuSeconds(pid_t pid, const std::string& name) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  auto ids = files::listDir(tasks);
  if (!ids) return -1;
  for (const std::string& id : *ids) {
    std::ifstream comm(tasks + "/" + id + "/comm");
    std::string threadName;
    if (!std::getline(comm, threadName) || threadName != name) continue;
    std::ifstream statFile(tasks + "/" + id + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: the state is the third field; user and system time the 14th and 15th.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i >= 14) ticks += std::atof(field.c_str());
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  return -1;
}

// A home folder on a memory file system, whose unwritten stretches of a
// file cost neither memory nor disk; removed with its contents when it goes.
class MemoryHome {
 public:
  MemoryHome() {
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC) return;
    std::string pattern = "/dev/shm/gp-core-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~MemoryHome() {
    if (!path_.empty()) (void)files::removeTree(path_);
  }
  MemoryHome(const MemoryHome&) = delete;
  MemoryHome& operator=(const MemoryHome&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return files::joinPath(path_, name); }

 private:
  std::string path_;
};

std::string readAll(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

class AppProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::string(GP_BINARY_DIR) + "/bin/glimmerpod";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
    ASSERT_TRUE(files::makeDirs(home.file("bin")).ok());
    ASSERT_TRUE(files::makeDirs(home.file("work/proj-e2e")).ok());
    project = test::realPath(home.file("work/proj-e2e"));
    claude = home.file("bin/claude");
    ASSERT_EQ(::symlink("/bin/sh", claude.c_str()), 0);
  }

  void TearDown() override {
    if (app) {
      ::kill(*app, SIGKILL);
      (void)waitFor(*app, 5);
    }
    if (errFd >= 0) ::close(errFd);
  }

  void startApp() { startApp(home.path()); }
  void startApp(const std::string& homePath) {
    std::vector<std::string> env = {"HOME=" + homePath, "PATH=/usr/bin:/bin",
                                    "XDG_CONFIG_HOME=" + files::joinPath(homePath, ".config")};
    SpawnOptions options;
    options.input = StdStream::Null;
    options.output = StdStream::Null;
    options.error = StdStream::Pipe;
    auto child = start({program}, &env, options);
    ASSERT_TRUE(child.ok()) << child.error().message;
    app = child->pid;
    errFd = child->stderrFd;
  }

  test::TestDir home;
  std::string program, project, claude;
  std::optional<pid_t> app;
  int errFd = -1;
};

TEST_F(AppProgramTest, ASessionReachesTheRecentProjectsAndSigtermEndsTheProgram) {
  // The session: `claude` waiting on its terminal, as an interactive one does.
  test::PtyProcess session(claude, {claude, "-c", "sleep 600 & wait"}, project,
                           {"HOME=" + home.path(), "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(session.started());
  const std::string tty = terminalNameFromPath(session.terminalPath());
  ASSERT_FALSE(tty.empty());
  const std::string dataDir = home.file(".claude/glimmerpod");
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + tty), "working\n").ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "title-" + tty), "End to end\n").ok());

  startApp();
  const std::string projectsFile = files::joinPath(dataDir, "projects.json");
  bool seen = test::waitFor(10, [&] {
    auto paths = recentProjects(projectsFile);
    return std::find(paths.begin(), paths.end(), project) != paths.end();
  });
  EXPECT_TRUE(seen) << "projects.json: " << files::readFile(projectsFile, 1 << 20).valueOr("(missing)");

  // The session starts waiting: a toast rises for it.
  std::string log;
  ASSERT_EQ(::fcntl(errFd, F_SETFL, ::fcntl(errFd, F_GETFL) | O_NONBLOCK), 0);
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + tty), "needs\n").ok());
  const std::string toastLine = "GP toast: needs tty:" + tty + ":" + project + "#";
  bool toasted = test::waitFor(10, [&] {
    log += readAll(errFd);
    return log.find(toastLine) != std::string::npos;
  });
  EXPECT_TRUE(toasted) << log;

  ASSERT_EQ(::kill(*app, SIGTERM), 0);
  auto code = waitFor(*app, 10);
  app.reset();
  ASSERT_TRUE(code.ok()) << code.error().message;
  EXPECT_EQ(*code, 0);
  // The session was logged as it appeared (its number depends on what else runs).
  log += readAll(errFd);
  bool logged = false;
  for (const std::string& line : text::splitLines(log)) {
    logged = logged || (line.rfind("GP session: + proj-e2e #", 0) == 0 &&
                        line.find(" (" + tty + ") working") != std::string::npos);
  }
  EXPECT_TRUE(logged) << log;
  // The app keeps its settings under the XDG config folder, never in the project.
  EXPECT_FALSE(files::exists(files::joinPath(project, ".config")));
}

}  // namespace
}  // namespace gp

namespace gp {
namespace {

// A stop signal while the first scan is deep in a long events log (64 GB
// whose last line never ends, which the reader skips as it streams past):
// the program ends within a second, and the scan stops by itself (the exit
// deadline, which would end the process anyway, never has to step in).
TEST_F(AppProgramTest, StopSignalsEndTheProgramWithinASecondDuringALongScan) {
  MemoryHome memoryHome;
  if (!memoryHome.ok()) GTEST_SKIP() << "no memory file system at /dev/shm";
  // A live session makes the scan read the events log.
  test::PtyProcess session(claude, {claude, "-c", "sleep 600 & wait"}, project,
                           {"HOME=" + memoryHome.path(), "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(session.started());
  const std::string tty = terminalNameFromPath(session.terminalPath());
  const std::string dataDir = memoryHome.file(".claude/glimmerpod");
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + tty), "working\n").ok());
  const std::string logFile = files::joinPath(dataDir, "events.jsonl");
  int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0);
  ::close(fd);
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    startApp(memoryHome.path());
    // The scan is under way once its thread has run a while and still runs.
    bool scanning = test::waitFor(20, [&] { return threadCpuSeconds(*app, "glimmerpod.scan") >= 0.05; });
    ASSERT_TRUE(scanning) << "the scan never got going";
    const double before = threadCpuSeconds(*app, "glimmerpod.scan");
    // Its time counts in 10 ms ticks, and a loaded machine may give it few.
    const bool running = test::waitFor(3, [&] { return threadCpuSeconds(*app, "glimmerpod.scan") > before; });
    ASSERT_TRUE(running) << "the scan ended before the signal";

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(*app, sig), 0);
    auto code = waitFor(*app, 10);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    app.reset();
    ASSERT_TRUE(code.ok()) << code.error().message;
    EXPECT_EQ(*code, 0);
    EXPECT_LT(took, 1.0);
    const std::string log = readAll(errFd);
    EXPECT_EQ(log.find("did not stop in time"), std::string::npos) << log;
    ::close(errFd);
    errFd = -1;
  }
}

}  // namespace
}  // namespace gp

namespace gp {
namespace {

// The program beside two sessions whose children linger before their exec
// (the client's hook and tool commands): two rows from start to end, status
// changes and toasts for those two only, and no session ever logged as gone.
TEST_F(AppProgramTest, TheClientsChildrenNeverShowAsSessions) {
  const std::string client = home.file("client/claude");
  ASSERT_TRUE(files::makeDirs(home.file("client")).ok());
  ASSERT_EQ(::symlink("/bin/bash", client.c_str()), 0);
  ASSERT_TRUE(files::makeDirs(home.file("work/proj-two")).ok());
  const std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin"};
  test::ForkingClient alpha(client, project, env, home.path());
  test::ForkingClient beta(client, test::realPath(home.file("work/proj-two")), env, home.path());
  ASSERT_TRUE(alpha.started() && beta.started());
  const std::string dataDir = home.file(".claude/glimmerpod");
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  auto state = [&](const test::ForkingClient& c, const char* word) {
    ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + c.tty()), std::string(word) + "\n").ok());
  };
  state(alpha, "working");
  state(beta, "working");

  startApp();
  ASSERT_EQ(::fcntl(errFd, F_SETFL, ::fcntl(errFd, F_GETFL) | O_NONBLOCK), 0);
  std::string log;
  auto logged = [&](const std::string& line) {
    return test::waitFor(10, [&] {
      log += readAll(errFd);
      return log.find(line) != std::string::npos;
    });
  };
  ASSERT_TRUE(logged("(" + alpha.tty() + ") working")) << log;
  ASSERT_TRUE(logged("(" + beta.tty() + ") working")) << log;

  const std::string quoted = "'" + client + "'";
  ASSERT_EQ(alpha.fork({"/bin/sh -c 'sleep 60; true'", "-a rg " + quoted + " -c 'sleep 60; true'",
                        quoted + " -c 'sleep 60; true'"}).size(),
            3u);
  ASSERT_EQ(beta.fork({"/bin/sh -c 'sleep 60; true'"}).size(), 1u);
  // A hook write makes the next scan look at the processes again, children
  // and all, while they wait.
  state(alpha, "needs");
  ASSERT_TRUE(logged("(" + alpha.tty() + ") working -> needs")) << log;
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(alpha.release(i));
  ASSERT_TRUE(beta.release(0));
  state(beta, "done");
  ASSERT_TRUE(logged("(" + beta.tty() + ") working -> done")) << log;
  state(alpha, "done");
  ASSERT_TRUE(logged("(" + alpha.tty() + ") needs -> done")) << log;

  ASSERT_EQ(::kill(*app, SIGTERM), 0);
  auto code = waitFor(*app, 10);
  app.reset();
  ASSERT_TRUE(code.ok()) << code.error().message;
  log += readAll(errFd);
  int appeared = 0;
  for (const std::string& line : text::splitLines(log)) {
    if (line.rfind("GP session: ", 0) == 0) {
      SCOPED_TRACE(line);
      EXPECT_TRUE(line.find("(" + alpha.tty() + ")") != std::string::npos ||
                  line.find("(" + beta.tty() + ")") != std::string::npos);
      EXPECT_EQ(line.rfind("GP session: - ", 0), std::string::npos);
      appeared += line.rfind("GP session: + ", 0) == 0;
    }
    if (line.rfind("GP toast: ", 0) == 0) {
      SCOPED_TRACE(line);
      EXPECT_TRUE(line.find("tty:" + alpha.tty() + ":" + project + "#") != std::string::npos ||
                  line.find("tty:" + beta.tty() + ":") != std::string::npos);
    }
  }
  EXPECT_EQ(appeared, 2) << log;
}

}  // namespace
}  // namespace gp
