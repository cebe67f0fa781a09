// The usage probe's decisions on virtual time, with a recording launcher:
// the throttle, single flight, the per-run temporary file, the time-out and
// the choice of `claude`.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "app/core/probe/ProbeLauncher.h"
#include "app/core/probe/UsageProbe.h"
#include "app/core/probe/UsageProbeCommand.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

using Outcome = UsageProbe::Outcome;

// Starts no process. It keeps each run's exit handler so that a test chooses when, and with which
// code, the run ends, and it only records the signals, so the made-up pids never reach a real
// process.
class RecordingLauncher final : public ProbeLauncher {
 public:
  struct Launch {
    std::vector<std::string> argv;
    ExitHandler onExit;
    pid_t pid;
  };

  Expected<pid_t> launch(const std::vector<std::string>& argv, ExitHandler onExit) override {
    // A failed launch returns before anything is recorded: the list of launches does not grow, no
    // pid is used up and the exit handler is never called.
    if (fail) return makeError("no more processes", EAGAIN);
    launches.push_back({argv, std::move(onExit), nextPid});
    return nextPid++;
  }
  void poll() override { ++polls; }
  void signalGroup(pid_t pid, int signal) override { signals.emplace_back(pid, signal); }

  // The handler stays in the list after the call, so a test can report the same run's end twice,
  // as the late report in OneRunAtATimeEachWithItsOwnTemporaryFile does.
  void exit(std::size_t index, int code) { launches.at(index).onExit(code); }

  std::vector<Launch> launches;
  std::vector<std::pair<pid_t, int>> signals;
  int polls = 0;
  bool fail = false;
  pid_t nextPid = 4000;
};

class UsageProbeTest : public ::testing::Test {
 protected:
  // Sets up what a request needs to start: the data folder, the script and one executable, the
  // first candidate. The checks are EXPECT because gtest's ASSERT macros return from the function,
  // which a constructor does not allow.
  UsageProbeTest() {
    EXPECT_TRUE(files::makeDirs(dataDir).ok());
    EXPECT_TRUE(files::makeDirs(home + "/.claude/hooks").ok());
    makeExecutable(candidates[0]);
    dir.write("home/.claude/hooks/glimmerpod-usage.py", "print('{}')\n");
  }

  std::unique_ptr<UsageProbe> makeProbe(double timeout = 120) {
    UsageProbe::Options options;
    options.home = home;
    options.dataDir = dataDir;
    options.claudeCandidates = candidates;
    options.timeout = timeout;
    // The lambda reads the member at each call, so a test can change the setting after the probe
    // is made.
    return std::make_unique<UsageProbe>(options, sched, sched.wallClock(), sched.mediaClock(),
                                        launcher, [this] { return enabled; });
  }

  // The mode is set by chmod after the write, so the umask has no say in it; 0644 gives a file
  // that exists but cannot be run. A failing ASSERT leaves only this helper, not the calling test.
  void makeExecutable(const std::string& path, mode_t mode = 0755) {
    ASSERT_TRUE(files::makeDirs(path.substr(0, path.rfind('/'))).ok());
    ASSERT_TRUE(files::writeAtomic(path, "#!/bin/sh\n").ok());
    ::chmod(path.c_str(), mode);
  }

  // A snapshot last written `age` seconds ago on the virtual wall clock.
  void writeSnapshot(double age) {
    dir.write("home/.claude/glimmerpod/usage.json", R"({"session_pct": 42})");
    // The write stamps the file with the real time, while the probe is given the scheduler's
    // clocks, so the time is set again from the virtual clock.
    ASSERT_TRUE(files::setModificationTime(snapshot(), sched.wallNow() - age).ok());
  }
  std::string snapshot() const { return dataDir + "/usage.json"; }
  // Gives -1 when there is no snapshot, a value that lies far from the virtual time the tests
  // compare with.
  double snapshotMTime() const {
    auto info = files::stat(snapshot());
    return info ? info->mtime : -1;
  }

  test::TempDir dir;
  // Members are initialised in the order they are declared, and these build on each other: dir,
  // then home, then dataDir and candidates. Moving one up would make it read a string that does
  // not exist yet.
  std::string home = dir.file("home");
  std::string dataDir = home + "/.claude/glimmerpod";
  std::vector<std::string> candidates = {home + "/first/claude", home + "/second/claude",
                                         home + "/third/claude"};
  ManualScheduler sched;
  RecordingLauncher launcher;
  bool enabled = true;
};

// At an age of 70 s the same snapshot is too recent for one caller and old enough for the other,
// so the limit comes with the request and not from the probe. Later 74 s is refused and 75 s
// starts a run, so an age equal to the limit is enough.
TEST_F(UsageProbeTest, TheCallersAgeAndTheSnapshotsTimeDecide) {
  writeSnapshot(70);
  auto probe = makeProbe();
  EXPECT_EQ(probe->request(UsageProbe::kPublishMinAge), Outcome::TooRecent);
  EXPECT_EQ(probe->request(UsageProbe::kWindowOpenMinAge), Outcome::Started);
  ASSERT_EQ(launcher.launches.size(), 1u);
  // The attempt itself stamps the snapshot, so the throttle survives a restart.
  EXPECT_NEAR(snapshotMTime(), sched.wallNow(), 0.01);
  launcher.exit(0, 0);
  EXPECT_FALSE(probe->inFlight());

  sched.advance(74);
  EXPECT_EQ(probe->request(UsageProbe::kPublishMinAge), Outcome::TooRecent);
  sched.advance(1);
  EXPECT_EQ(probe->request(UsageProbe::kPublishMinAge), Outcome::Started);
  EXPECT_EQ(launcher.launches.size(), 2u);

  // A new probe object (a restart) still sees the stamp.
  launcher.exit(1, 0);
  // This object has made no attempt of its own, so only the snapshot's time, 30 s old by the
  // request, can make it refuse.
  auto restarted = makeProbe();
  sched.advance(30);
  EXPECT_EQ(restarted->request(UsageProbe::kWindowOpenMinAge), Outcome::TooRecent);
}

// With no file to stamp, the time of the last attempt has to be held by the probe itself.
TEST_F(UsageProbeTest, TheThrottleHoldsWithoutASnapshotAndWhileRunsFail) {
  auto probe = makeProbe();
  EXPECT_EQ(probe->request(75), Outcome::Started);
  EXPECT_FALSE(files::exists(snapshot()));  // nothing to stamp
  launcher.exit(0, 1);                      // the script failed

  // The steps add up to 1, 31 and 74 s since the launch. A refused request must not count as an
  // attempt: if it did, the request at 75 s would come only 1 s after the last one and be refused
  // too.
  for (double step : {1.0, 30.0, 43.0}) {
    sched.advance(step);
    EXPECT_EQ(probe->request(75), Outcome::TooRecent) << "after " << step;
  }
  sched.advance(1);  // 75 s since the last attempt
  EXPECT_EQ(probe->request(75), Outcome::Started);
  EXPECT_EQ(launcher.launches.size(), 2u);
}

TEST_F(UsageProbeTest, OneRunAtATimeEachWithItsOwnTemporaryFile) {
  auto probe = makeProbe();
  ASSERT_EQ(probe->request(60), Outcome::Started);
  const std::string firstTemp = probe->runningTemporary();
  EXPECT_EQ(firstTemp.rfind(snapshot() + ".tmp.", 0), 0u) << firstTemp;

  // 100 s is past the caller's 60 s but short of the default time-out of 120 s, so the run has not
  // been killed and being in flight is the only reason to refuse.
  sched.advance(100);  // old enough, but the first run still goes on
  EXPECT_EQ(probe->request(60), Outcome::InFlight);
  EXPECT_EQ(launcher.launches.size(), 1u);
  EXPECT_GT(launcher.polls, 0);  // the run is checked for its end meanwhile

  // A run stopped half-way leaves its temporary file; its end removes it.
  dir.write(firstTemp.substr(dir.path().size() + 1), "{\"session_p");
  launcher.exit(0, 1);
  EXPECT_FALSE(files::exists(firstTemp));
  EXPECT_FALSE(probe->inFlight());

  sched.advance(60);
  ASSERT_EQ(probe->request(60), Outcome::Started);
  EXPECT_NE(probe->runningTemporary(), firstTemp);
  // The shell text names the run's own temporary file.
  EXPECT_NE(launcher.launches[1].argv[2].find(UsageProbeCommand::quoted(probe->runningTemporary())),
            std::string::npos);
  // A late exit report of the first run does not end the second.
  launcher.exit(0, 0);
  // Each exit handler has to be tied to its own run. If any report ended the current one, a third
  // run could start beside the second.
  EXPECT_TRUE(probe->inFlight());
}

TEST_F(UsageProbeTest, ARunPastItsTimeOutIsKilledWithItsGroup) {
  auto probe = makeProbe(30);
  ASSERT_EQ(probe->request(60), Outcome::Started);
  const pid_t pid = launcher.launches[0].pid;
  sched.advance(29.9);
  EXPECT_TRUE(launcher.signals.empty());
  sched.advance(0.1);
  ASSERT_EQ(launcher.signals.size(), 1u);
  EXPECT_EQ(launcher.signals[0], std::make_pair(pid, SIGKILL));
  // The kill does not end the run by itself. The probe stays in flight until the exit is reported,
  // so no new run starts beside a dying one.
  EXPECT_TRUE(probe->inFlight());  // until it is reaped
  launcher.exit(0, 128 + SIGKILL);
  EXPECT_FALSE(probe->inFlight());

  // When the end is never reported (reaped elsewhere), the run is given up.
  sched.advance(60);
  ASSERT_EQ(probe->request(60), Outcome::Started);
  // Reaches the second run's time-out, which sends the second signal. No exit is reported this
  // time, and 10 s after the kill the probe has let go of the run by itself.
  sched.advance(30);
  EXPECT_EQ(launcher.signals.size(), 2u);
  sched.advance(10);
  EXPECT_FALSE(probe->inFlight());
  const int pollsAfter = launcher.polls;
  sched.advance(5);
  EXPECT_EQ(launcher.polls, pollsAfter);  // the poll timer stopped with the run
}

// The timers and the exit handler can fire after the probe is destroyed, so they must find out
// that it is gone before they use it. The 60 s go past the 30 s time-out and the give-up that
// follows it.
TEST_F(UsageProbeTest, ARunThatOutlivesItsProbeTouchesNothing) {
  auto probe = makeProbe(30);
  ASSERT_EQ(probe->request(60), Outcome::Started);
  probe.reset();
  // The time-out, the give-up after it and the run's end find no probe.
  sched.advance(60);
  launcher.exit(0, 0);
  EXPECT_TRUE(launcher.signals.empty());
  EXPECT_EQ(launcher.polls, 0);
}

TEST_F(UsageProbeTest, WithTheSettingOffNothingStartsButTheSnapshotStillLoads) {
  writeSnapshot(1000);
  const double before = snapshotMTime();
  enabled = false;
  auto probe = makeProbe();
  EXPECT_EQ(probe->request(60), Outcome::Disabled);
  EXPECT_TRUE(launcher.launches.empty());
  // The setting is asked before the stamp, so a refused request leaves the file's time alone.
  // Loading does not depend on the setting.
  EXPECT_EQ(snapshotMTime(), before);
  auto usage = probe->load();
  ASSERT_TRUE(usage);
  EXPECT_EQ(usage->sessionPct, 42);
}

// A candidate must be a regular file as well as executable: folders carry execute bits too, so a
// test of the permission alone would choose the folder in "first a folder".
TEST_F(UsageProbeTest, TheFirstExecutableCandidateIsChosen) {
  struct Case {
    const char* name;
    std::vector<int> executables;   // candidates made executable files
    std::vector<int> plainFiles;    // made as 0644 files
    std::vector<int> folders;       // made as folders
    std::optional<int> chosen;
  };
  const Case cases[] = {
      {"only the last", {2}, {}, {}, 2},
      {"first and second", {0, 1}, {}, {}, 0},
      {"first not executable", {1}, {0}, {}, 1},
      {"first a folder", {2}, {}, {0}, 2},
      {"none", {}, {0}, {1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the constructor or the case before left, be it file or folder. Some paths do not
    // exist, so the result is ignored.
    for (const std::string& path : candidates) (void)files::removeTree(path);
    for (int i : c.executables) makeExecutable(candidates[i]);
    for (int i : c.plainFiles) makeExecutable(candidates[i], 0644);
    for (int i : c.folders) ASSERT_TRUE(files::makeDirs(candidates[i]).ok());
    launcher.launches.clear();

    // A fresh probe for each case, since the run of the one before is never ended and would answer
    // InFlight. No snapshot exists here, so no stamp carries over to throttle it.
    auto probe = makeProbe();
    if (!c.chosen) {
      EXPECT_EQ(probe->request(60), Outcome::NoClaude);
      EXPECT_TRUE(launcher.launches.empty());
      continue;
    }
    ASSERT_EQ(probe->request(60), Outcome::Started);
    ASSERT_EQ(launcher.launches.size(), 1u);
    const std::string& text = launcher.launches[0].argv[2];
    EXPECT_NE(text.find("GLIMMERPOD_USAGE_PROBE=1 " + UsageProbeCommand::quoted(candidates[*c.chosen])),
              std::string::npos)
        << text;
  }
}

// The attempt is stamped before the script is looked for or the launch tried, so a request that
// fails uses up the interval as well. Otherwise a broken setup would be tried again at every
// request.
TEST_F(UsageProbeTest, NoScriptOrAFailedLaunchStartsNothingAndStillThrottles) {
  writeSnapshot(500);
  ASSERT_TRUE(files::remove(home + "/.claude/hooks/glimmerpod-usage.py").ok());
  auto probe = makeProbe();
  EXPECT_EQ(probe->request(60), Outcome::NoScript);
  EXPECT_NEAR(snapshotMTime(), sched.wallNow(), 0.01);  // stamped before the checks
  EXPECT_EQ(probe->request(60), Outcome::TooRecent);

  dir.write("home/.claude/hooks/glimmerpod-usage.py", "print('{}')\n");
  launcher.fail = true;
  sched.advance(60);
  EXPECT_EQ(probe->request(60), Outcome::LaunchFailed);
  // A failed launch must not leave the probe in flight, since no exit report will ever come to end
  // that run.
  EXPECT_FALSE(probe->inFlight());
  EXPECT_EQ(probe->request(60), Outcome::TooRecent);
}

// No candidates are set in the options, so the probe uses its own list. The order matters because
// the first executable one wins: the copy in the home folder comes before the two fixed paths.
TEST_F(UsageProbeTest, TheDefaultPathsLieUnderTheHomeFolder) {
  UsageProbe::Options options;
  options.home = "/home/someone";
  options.dataDir = "/home/someone/.claude/glimmerpod";
  UsageProbe probe(options, sched, sched.wallClock(), sched.mediaClock(), launcher, {});
  EXPECT_EQ(probe.claudeCandidates(),
            (std::vector<std::string>{"/home/someone/.local/bin/claude", "/opt/homebrew/bin/claude",
                                      "/usr/local/bin/claude"}));
  EXPECT_EQ(probe.scriptPath(), "/home/someone/.claude/hooks/glimmerpod-usage.py");
  EXPECT_EQ(probe.snapshotPath(), "/home/someone/.claude/glimmerpod/usage.json");
}

}  // namespace
}  // namespace gp
