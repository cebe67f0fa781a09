// Quitting running copies of the app: which processes count as one (by the
// executable's name, this user's only), and the quit itself, with real child
// processes. Every real-process test looks only below its own temporary
// folder, so no copy the user (or another test) runs is ever touched.
#include "installer/AppQuitter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/AppProcesses.h"
#include "platform/foundation/Process.h"

namespace gp::installer {
namespace {

using testing::TempDir;

// Virtual time: each pause only moves the clock, and is counted.
class CountingPauser final : public Pauser {
 public:
  double now() const override { return now_; }
  void pause(double seconds) override {
    ++pauses;
    now_ += seconds;
  }
  int pauses = 0;

 private:
  double now_ = 100.0;
};

// Real time, but counted, to show that a quick quit does not sit out the patience.
class CountingSystemPauser final : public Pauser {
 public:
  double now() const override { return real_.now(); }
  void pause(double seconds) override {
    ++pauses;
    real_.pause(seconds);
  }
  int pauses = 0;

 private:
  SystemPauser real_;
};

class AppQuitterTest : public ::testing::Test {
 protected:
  AppQuitterTest() {
    for (const std::string& program : {bundled(), built(), tmp_ / "build/bin/glimmerpod-installer",
                                       tmp_ / "build/bin/glimmerpod-hook"}) {
      EXPECT_TRUE(files::makeDirs(program.substr(0, program.rfind('/'))).ok());
      EXPECT_TRUE(files::copyTree("/bin/sleep", program).ok());
    }
  }
  ~AppQuitterTest() override {
    for (pid_t pid : children_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  std::string app() const { return tmp_ / "Applications/Glimmerpod.app"; }
  std::string bundled() const { return app() + "/Contents/MacOS/glimmerpod"; }
  std::string built() const { return tmp_ / "build/bin/glimmerpod"; }
  // The copies this test can see: below its own folder.
  ProcessAppQuitter::Finder ownCopies() const {
    return [root = tmp_.path()] { return appProcesses(root); };
  }

  // Starts `program` as "glimmerpod 60" (so every command line names the
  // app), with SIGTERM ignored when asked: an ignored signal stays ignored
  // across exec.
  pid_t startChild(const std::string& program, bool ignoreTerm = false) {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (ignoreTerm) ::signal(SIGTERM, SIG_IGN);
      ::execl(program.c_str(), "glimmerpod", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    children_.push_back(pid);
    // Wait (without sleeping) until the exec has happened and /proc shows the program.
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    char target[4096];
    for (int i = 0; i < 100000; ++i) {
      ssize_t n = ::readlink(exe.c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target, static_cast<std::size_t>(n)).ends_with(program.substr(program.rfind('/')))) {
        break;
      }
      ::sched_yield();
    }
    return pid;
  }

  // The exit status in waitFor's form, and the child forgotten.
  int reap(pid_t pid) {
    std::erase(children_, pid);
    return gp::waitFor(pid, 10.0).valueOr(-1);
  }

  TempDir tmp_;
  std::vector<pid_t> children_;
};

TEST_F(AppQuitterTest, EveryCopyCountsByItsProgramNameWhereverItRuns) {
  pid_t inBundle = startChild(bundled());
  pid_t inBuildTree = startChild(built());
  pid_t installer = startChild(tmp_ / "build/bin/glimmerpod-installer");
  pid_t hook = startChild(tmp_ / "build/bin/glimmerpod-hook");
  pid_t namedOnly = startChild("/bin/sleep");  // its command line says "glimmerpod"
  EXPECT_EQ(appProcesses(tmp_.path()), (std::vector<pid_t>{std::min(inBundle, inBuildTree),
                                                            std::max(inBundle, inBuildTree)}));
  EXPECT_EQ(appProcesses(app()), std::vector<pid_t>{inBundle}) << "a folder keeps what lies below it";
  EXPECT_TRUE(appProcesses(tmp_ / "Applications/Glimmer").empty()) << "a name prefix is not a folder";
  for (pid_t other : {installer, hook, namedOnly}) EXPECT_EQ(gp::probe(other), 0);
}

TEST_F(AppQuitterTest, ACopyStartedElsewhereQuitsTooAndOthersAreLeftAlone) {
  pid_t inBundle = startChild(bundled());
  pid_t inBuildTree = startChild(built());
  pid_t installer = startChild(tmp_ / "build/bin/glimmerpod-installer");
  pid_t namedOnly = startChild("/bin/sleep");
  ASSERT_EQ(appProcesses(tmp_.path()).size(), 2u);

  CountingSystemPauser pauser;
  ProcessAppQuitter(pauser, ownCopies()).quitRunningApp(app());

  EXPECT_LT(pauser.pauses, 30) << "stopped waiting once the copies were gone";
  EXPECT_EQ(reap(inBundle), 128 + SIGTERM);
  EXPECT_EQ(reap(inBuildTree), 128 + SIGTERM) << "the build tree's copy quits as well";
  EXPECT_EQ(gp::probe(installer), 0) << "the installer is not the app";
  EXPECT_EQ(gp::probe(namedOnly), 0) << "a command line naming the app is not the app";
}

TEST_F(AppQuitterTest, AnAppIgnoringTheRequestIsForcedAfterThePatience) {
  pid_t stubborn = startChild(built(), true);
  ASSERT_EQ(appProcesses(tmp_.path()).size(), 1u);

  CountingPauser pauser;
  ProcessAppQuitter(pauser, ownCopies()).quitRunningApp(app());

  EXPECT_GE(pauser.pauses, 30);
  EXPECT_LE(pauser.pauses, 31) << "0.1 s slices up to 3.0 s";
  EXPECT_EQ(reap(stubborn), 128 + SIGKILL);
}

TEST_F(AppQuitterTest, NothingRunningMeansNoWait) {
  CountingPauser pauser;
  ProcessAppQuitter(pauser, ownCopies()).quitRunningApp(app());
  EXPECT_EQ(pauser.pauses, 0);
}

TEST(AppProcessesTest, ReadsExecutablesFromAProcTable) {
  TempDir proc;
  struct Entry {
    std::string name;
    const char* exe;
  };
  const Entry entries[] = {
      {"101", "/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod"},
      {"102", "/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod (deleted)"},
      {"103", "/home/me/src/build/bin/glimmerpod"},
      {"104", "/usr/bin/sleep"},
      {"105", "/home/me/src/build/bin/glimmerpod-installer"},
      {"106", "/home/me/.claude/hooks/glimmerpod-hook"},
      {"107", "/home/me/bin/glimmerpodx"},
      {"108", "/home/me/glimmerpod/bin/code"},
      {std::to_string(::getpid()), "/home/me/src/build/bin/glimmerpod"},  // this process
      {"self", "/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod"},
      {"9x", "/Apps/Glimmerpod.app/x"},
  };
  for (const auto& e : entries) {
    ASSERT_TRUE(files::makeDirs(proc / e.name).ok());
    ASSERT_EQ(::symlink(e.exe, (proc / e.name + "/exe").c_str()), 0);
  }
  ASSERT_TRUE(files::makeDirs(proc / "109").ok());  // a zombie: no readable exe
  EXPECT_EQ(appProcesses("", proc.path()), (std::vector<pid_t>{101, 102, 103}));
  EXPECT_TRUE(appProcesses("", proc.path(), ::getuid() + 1).empty()) << "another user's processes";
  EXPECT_EQ(appProcesses("/Apps/Glimmerpod.app", proc.path()), (std::vector<pid_t>{101, 102}));
  EXPECT_EQ(appProcesses("/Apps/Glimmerpod.app/", proc.path()), (std::vector<pid_t>{101, 102}));
  EXPECT_TRUE(appProcesses("", proc / "missing").empty());
  EXPECT_TRUE(appProcesses("/", proc.path()).empty()) << "a folder of everything keeps nothing";
}

TEST(AppProcessesTest, ALinkedFolderIsNotFollowedButALinkedParentIs) {
  TempDir tmp;
  ASSERT_TRUE(files::makeDirs(tmp / "real/Apps/Glimmerpod.app").ok());
  ASSERT_EQ(::symlink((tmp / "real/Apps").c_str(), (tmp / "Apps").c_str()), 0);
  ASSERT_EQ(::symlink("/", (tmp / "real/Apps/Evil.app").c_str()), 0);
  TempDir proc;
  ASSERT_TRUE(files::makeDirs(proc / "201").ok());
  ASSERT_EQ(::symlink((tmp / "real/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod").c_str(),
                      (proc / "201/exe").c_str()), 0);
  ASSERT_TRUE(files::makeDirs(proc / "202").ok());
  ASSERT_EQ(::symlink("/usr/local/bin/glimmerpod", (proc / "202/exe").c_str()), 0);
  EXPECT_EQ(appProcesses(tmp / "Apps/Glimmerpod.app", proc.path()), std::vector<pid_t>{201});
  EXPECT_TRUE(appProcesses(tmp / "Apps/Evil.app", proc.path()).empty());
}

}  // namespace
}  // namespace gp::installer
