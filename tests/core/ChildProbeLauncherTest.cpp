// The usage probe with real processes: a fake `claude` in a temporary home
// whose path holds a quote, blanks and a "$", the real usage script, and
// the real shell pipeline, reaped without ever blocking the main loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/core/probe/ChildProbeLauncher.h"
#include "app/core/probe/UsageProbe.h"
#include "platform/foundation/ChildReaper.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ManualScheduler.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

const std::string kScript = std::string(GP_SOURCE_DIR) + "/companions/hooks/glimmerpod-usage.py";

// A fake `claude`: checks its arguments, notes the probe variable and its
// own pid beside itself, then prints `report` (or runs `body`).
std::string fakeClaude(const std::string& body) {
  return "#!/bin/sh\n"
         "[ \"$1\" = -p ] && [ \"$2\" = /usage ] && [ $# -eq 2 ] || exit 2\n"
         "here=$(dirname \"$0\")\n"
         "printf '%s' \"$GLIMMERPOD_USAGE_PROBE\" > \"$here/probe-variable\"\n"
         "echo $$ > \"$here/pid\"\n" +
         body;
}

class ChildProbeLauncherTest : public ::testing::Test {
 protected:
  ChildProbeLauncherTest() {
    EXPECT_TRUE(files::makeDirs(dataDir).ok());
    EXPECT_TRUE(files::makeDirs(home + "/.claude/hooks").ok());
    EXPECT_TRUE(files::copyTree(kScript, home + "/.claude/hooks/glimmerpod-usage.py").ok());
  }

  void installClaude(const std::string& body) {
    const std::string path = home + "/.local/bin/claude";
    ASSERT_TRUE(files::makeDirs(home + "/.local/bin").ok());
    ASSERT_TRUE(files::writeAtomic(path, fakeClaude(body)).ok());
    ::chmod(path.c_str(), 0755);
  }

  std::unique_ptr<UsageProbe> makeProbe(double timeout = 60) {
    UsageProbe::Options options;
    options.home = home;  // the default candidates: ~/.local/bin/claude comes first
    options.dataDir = dataDir;
    options.timeout = timeout;
    options.pollInterval = 0.05;
    return std::make_unique<UsageProbe>(options, sched, sched.wallClock(), sched.mediaClock(),
                                        launcher, [] { return true; });
  }

  // Runs virtual time while the real pipeline runs, until the probe is over.
  bool runUntilDone(UsageProbe& probe) {
    for (int i = 0; i < 2000 && probe.inFlight(); ++i) {
      sched.advance(0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !probe.inFlight();
  }

  std::string read(const std::string& path) {
    auto text = files::readFile(path, 1 << 20);
    return text ? *text : "<missing>";
  }
  std::vector<std::string> dataFiles() { return files::listDir(dataDir).valueOr({}); }

  test::TempDir dir;
  std::string home = dir.file("it's a $HOME; (x)");
  std::string dataDir = home + "/.claude/glimmerpod";
  ManualScheduler sched;
  ChildReaper reaper;
  ChildProbeLauncher launcher{reaper};
};

TEST_F(ChildProbeLauncherTest, AProbeReplacesTheSnapshotThroughTheUsageScript) {
  installClaude("printf 'Current session 27%% used\\nCurrent week (all models) 15%% used\\n'\n");
  auto probe = makeProbe();
  ASSERT_EQ(probe->request(60), UsageProbe::Outcome::Started);
  ASSERT_TRUE(runUntilDone(*probe));

  auto usage = probe->load();
  ASSERT_TRUE(usage) << read(dataDir + "/usage.json");
  EXPECT_EQ(usage->sessionPct, 27);
  EXPECT_EQ(usage->weekPct, 15);
  EXPECT_EQ(read(home + "/.local/bin/probe-variable"), "1");
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"usage.json"});  // no temporary left
  EXPECT_EQ(reaper.trackedCount(), 0u);
}

TEST_F(ChildProbeLauncherTest, AFailingRunKeepsTheOldSnapshot) {
  const std::string old = R"({"session_pct": 5})";
  ASSERT_TRUE(files::writeAtomic(dataDir + "/usage.json", old).ok());
  ASSERT_TRUE(files::setModificationTime(dataDir + "/usage.json", sched.wallNow() - 600).ok());
  for (const char* body : {"echo 'Error: not logged in'\n", "exit 1\n", ""}) {
    installClaude(body);
    auto probe = makeProbe();
    ASSERT_EQ(probe->request(60), UsageProbe::Outcome::Started) << body;
    ASSERT_TRUE(runUntilDone(*probe));
    EXPECT_EQ(read(dataDir + "/usage.json"), old) << body;
    EXPECT_EQ(dataFiles(), std::vector<std::string>{"usage.json"}) << body;
    sched.advance(60);
  }
}

TEST_F(ChildProbeLauncherTest, AHangingRunIsKilledAtItsTimeOut) {
  installClaude("exec sleep 300\n");
  auto probe = makeProbe(1);
  ASSERT_EQ(probe->request(60), UsageProbe::Outcome::Started);
  // Let `claude` start for real before virtual time reaches the time-out.
  for (int i = 0; i < 500 && !files::exists(home + "/.local/bin/pid"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(runUntilDone(*probe));
  EXPECT_TRUE(dataFiles().empty()) << "the temporary file is removed";

  // `claude` itself (exec'd into sleep) went with its process group.
  std::string pid = read(home + "/.local/bin/pid");
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  ASSERT_FALSE(pid.empty());
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string pidField, name, state;
    gone = !(stat >> pidField >> name >> state) || state == "Z";  // a zombie is dead too
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace gp
