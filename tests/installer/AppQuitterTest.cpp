// Quitting running copies of the installed app, with real child processes.
#include "installer/AppQuitter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"
#include "installer/BundleProcesses.h"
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
    EXPECT_TRUE(files::makeDirs(app() + "/Contents/MacOS").ok());
    EXPECT_TRUE(files::copyTree("/bin/sleep", app() + "/Contents/MacOS/glimmerpod").ok());
  }
  ~AppQuitterTest() override {
    for (pid_t pid : children_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  std::string app() const { return tmp_ / "Applications/Glimmerpod.app"; }

  // Starts the bundle's program (or another) with SIGTERM ignored when asked;
  // an ignored signal stays ignored across exec.
  pid_t startChild(const std::string& program, bool ignoreTerm) {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (ignoreTerm) ::signal(SIGTERM, SIG_IGN);
      ::execl(program.c_str(), "glimmerpod", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    children_.push_back(pid);
    // Wait (without sleeping) until the exec has happened and /proc shows the program.
    for (int i = 0; i < 100000 && processesInside(app()).empty() && program.starts_with(app()); ++i) {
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

TEST_F(AppQuitterTest, FindsOnlyProcessesRunningFromTheBundle) {
  pid_t inside = startChild(app() + "/Contents/MacOS/glimmerpod", false);
  pid_t outside = startChild("/bin/sleep", false);
  auto found = processesInside(app());
  EXPECT_EQ(found, std::vector<pid_t>{inside});
  EXPECT_TRUE(processesInside(tmp_ / "Applications/Glimmer").empty()) << "a name prefix is not the bundle";
  EXPECT_EQ(gp::probe(outside), 0);
}

TEST_F(AppQuitterTest, AnAppThatQuitsIsNotWaitedForAndOthersAreLeftAlone) {
  pid_t inside = startChild(app() + "/Contents/MacOS/glimmerpod", false);
  pid_t outside = startChild("/bin/sleep", false);
  ASSERT_EQ(processesInside(app()).size(), 1u);

  CountingSystemPauser pauser;
  ProcessAppQuitter(pauser).quitRunningApp(app());

  EXPECT_LT(pauser.pauses, 30) << "stopped waiting once the app was gone";
  EXPECT_EQ(reap(inside), 128 + SIGTERM);
  EXPECT_EQ(gp::probe(outside), 0) << "a program outside the bundle is not touched";
}

TEST_F(AppQuitterTest, AnAppIgnoringTheRequestIsForcedAfterThePatience) {
  pid_t stubborn = startChild(app() + "/Contents/MacOS/glimmerpod", true);
  ASSERT_EQ(processesInside(app()).size(), 1u);

  CountingPauser pauser;
  ProcessAppQuitter(pauser).quitRunningApp(app());

  EXPECT_GE(pauser.pauses, 30);
  EXPECT_LE(pauser.pauses, 31) << "0.1 s slices up to 3.0 s";
  EXPECT_EQ(reap(stubborn), 128 + SIGKILL);
}

TEST_F(AppQuitterTest, NothingRunningMeansNoWait) {
  CountingPauser pauser;
  ProcessAppQuitter(pauser).quitRunningApp(app());
  EXPECT_EQ(pauser.pauses, 0);
}

TEST(BundleProcessesTest, ReadsExecutablesFromAProcTable) {
  TempDir proc;
  struct Entry {
    const char* name;
    const char* exe;
  };
  const Entry entries[] = {
      {"101", "/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod"},
      {"102", "/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod (deleted)"},
      {"103", "/Apps/Glimmerpod.app2/Contents/MacOS/glimmerpod"},
      {"104", "/usr/bin/sleep"},
      {"self", "/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod"},
      {"9x", "/Apps/Glimmerpod.app/x"},
  };
  for (const auto& e : entries) {
    ASSERT_TRUE(files::makeDirs(proc / e.name).ok());
    ASSERT_EQ(::symlink(e.exe, (proc / e.name + "/exe").c_str()), 0);
  }
  ASSERT_TRUE(files::makeDirs(proc / "105").ok());  // a zombie: no readable exe
  EXPECT_EQ(processesInside("/Apps/Glimmerpod.app", proc.path()), (std::vector<pid_t>{101, 102}));
  EXPECT_EQ(processesInside("/Apps/Glimmerpod.app/", proc.path()), (std::vector<pid_t>{101, 102}));
  EXPECT_TRUE(processesInside("/Apps/Glimmerpod.app", proc / "missing").empty());
  EXPECT_TRUE(processesInside("/", proc.path()).empty()) << "never every process";
}

TEST(BundleProcessesTest, ALinkedBundleIsNotFollowedButALinkedParentIs) {
  TempDir tmp;
  ASSERT_TRUE(files::makeDirs(tmp / "real/Apps/Glimmerpod.app").ok());
  ASSERT_EQ(::symlink((tmp / "real/Apps").c_str(), (tmp / "Apps").c_str()), 0);
  ASSERT_EQ(::symlink("/", (tmp / "real/Apps/Evil.app").c_str()), 0);
  TempDir proc;
  ASSERT_TRUE(files::makeDirs(proc / "201").ok());
  ASSERT_EQ(::symlink((tmp / "real/Apps/Glimmerpod.app/Contents/MacOS/glimmerpod").c_str(),
                      (proc / "201/exe").c_str()), 0);
  ASSERT_TRUE(files::makeDirs(proc / "202").ok());
  ASSERT_EQ(::symlink("/usr/bin/sleep", (proc / "202/exe").c_str()), 0);
  EXPECT_EQ(processesInside(tmp / "Apps/Glimmerpod.app", proc.path()), std::vector<pid_t>{201});
  EXPECT_TRUE(processesInside(tmp / "Apps/Evil.app", proc.path()).empty());
}

}  // namespace
}  // namespace gp::installer
