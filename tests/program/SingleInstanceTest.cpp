// One copy per user, whatever happens to the data folder or the instance
// folder: the lock is a socket name made from the session's runtime folder
// (else the cache folder), with nothing on disk; a name another program took
// (another user's, listening or not) leaves the folder's private lock to
// decide, at once and with a log line naming what holds the name; a
// flood of requests to open again writes few log lines, and the built
// program, started headless, stays the only copy when its data folder is
// deleted or replaced or another user holds its name, and writes nothing
// into a data folder it refuses.
#include "app/program/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/InstanceChannel.h"
#include "tests/support/OtherUserSocket.h"
#include "tests/support/PollUntil.h"
#include "tests/support/QuietSpawn.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

using test::pollUntil;

TEST(InstancePlaceTest, TheRuntimeFolderElseTheCacheFolder) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    InstancePlace place;
  };
  const Case cases[] = {
      {"a runtime folder", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/glimmerpod", "/run/user/1000"}},
      {"a runtime folder with a slash", {{"XDG_RUNTIME_DIR", "/run/user/1000/"}},
       {"/run/user/1000/glimmerpod", "/run/user/1000/"}},
      {"none", {}, {"/home/u/.cache/glimmerpod", ""}},
      {"an empty one", {{"XDG_RUNTIME_DIR", ""}}, {"/home/u/.cache/glimmerpod", ""}},
      {"a relative one", {{"XDG_RUNTIME_DIR", "run"}}, {"/home/u/.cache/glimmerpod", ""}},
      {"none, a cache folder named", {{"XDG_CACHE_HOME", "/var/cache/u"}}, {"/var/cache/u/glimmerpod", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapEnvironment env;
    for (const auto& [name, value] : c.env) env.set(name, value);
    const InstancePlace place = InstancePlace::forUser(env, "/home/u");
    EXPECT_EQ(place.folder, c.place.folder);
    EXPECT_EQ(place.root, c.place.root);
  }
}

// The lock's name is the folder's path, so two homes never share one; a path
// too long for a name gives a digest of it, the same every time.
TEST(InstancePlaceTest, TheLockIsNamedAfterTheFolder) {
  const InstancePlace shortPlace{"/run/user/1000/glimmerpod", "/run/user/1000"};
  EXPECT_EQ(shortPlace.lockName(), "glimmerpod-instance:/run/user/1000/glimmerpod");
  EXPECT_EQ(shortPlace.socketAddress(), "@glimmerpod-instance:/run/user/1000/glimmerpod");
  const InstancePlace longPlace{"/home/" + std::string(120, 'u') + "/.cache/glimmerpod", ""};
  const InstancePlace otherLong{"/home/" + std::string(121, 'u') + "/.cache/glimmerpod", ""};
  EXPECT_LE(longPlace.lockName().size(), InstanceLock::kMaxName);
  EXPECT_EQ(longPlace.lockName(), InstancePlace(longPlace).lockName());
  EXPECT_NE(longPlace.lockName(), otherLong.lockName());
}

// A media clock the test moves by hand.
class SteppedClock final : public MediaClock {
 public:
  double now() const override { return t; }
  std::atomic<double> t{100};
};

TEST(SingleInstanceTest, AFloodOfRequestsToOpenAgainWritesFewLines) {
  test::TempDir dir;
  RecordingSystemLog log;
  SystemClock clock;
  RunLoop loop{clock.media()};
  SteppedClock stepped;
  const InstancePlace place{dir.file("runtime/glimmerpod"), ""};
  SingleInstance instance(place, log);
  ASSERT_FALSE(instance.anotherCopyRuns());
  int reopened = 0;
  instance.listen(loop, stepped, [&] { ++reopened; });

  auto send = [&](int times) {
    std::atomic<bool> done{false};
    std::thread sender([&] {
      for (int i = 0; i < times; ++i) {
        EXPECT_TRUE(sendToInstance(place.socketAddress(), SingleInstance::kReopen, 3));
      }
      done = true;
    });
    while (!done) loop.runFor(0.01);
    sender.join();
  };
  send(25);
  EXPECT_EQ(reopened, 25) << "every request is still handled";
  EXPECT_EQ(log.linesIn("GP app: started again").size(), 1u);
  stepped.t = stepped.t + SingleInstance::kReopenLogSeconds;
  send(1);
  const auto lines = log.linesIn("GP app: started again");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("24 more"), std::string::npos) << lines[1];
}

// Another copy of this user's at the name, or another program there (a
// socket of this process that does not listen stands for any; another user's,
// listening or not, where the test may become another user): the first
// start runs at once as the one copy, says what holds the name, and is found
// by later starts through the folder; a later start that found the name free
// (its taker gone) still finds the copy holding the folder, and lets the
// name go.
TEST(SingleInstanceTest, ANameTakenByAnotherProgramLeavesTheFolderToDecide) {
  struct Case {
    const char* what;
    bool otherUser;
    bool listening;
    std::string said;
  };
  const Case cases[] = {
      {"a socket of this user that does not listen", false, false, "a socket of this user that does not listen"},
      {"another user's program listening", true, true,
       "a program of another user (uid " + std::to_string(test::OtherUserSocket::kSpareUid) + ", pid"},
      {"another user's socket that does not listen", true, false,
       "a socket of another user (uid " + std::to_string(test::OtherUserSocket::kSpareUid) + ") that does not listen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherUser && !test::OtherUserSocket::unavailable().empty()) continue;
    test::TempDir dir;
    ASSERT_TRUE(files::makeDirs(dir.file("runtime"), 0700).ok());
    const InstancePlace place{dir.file("runtime/glimmerpod"), dir.file("runtime")};
    std::optional<test::OtherUserSocket> other;
    int own = -1;
    if (c.otherUser) {
      other.emplace(place.lockName(), c.listening);
      ASSERT_TRUE(other->ok());
    } else {
      own = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string name = place.lockName();
      std::memcpy(address.sun_path + 1, name.data(), name.size());
      ASSERT_EQ(::bind(own, reinterpret_cast<sockaddr*>(&address),
                       static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
                0);
    }

    RecordingSystemLog log;
    SystemClock clock;
    RunLoop loop{clock.media()};
    SteppedClock stepped;
    auto running = std::make_unique<SingleInstance>(place, log);
    ASSERT_FALSE(running->anotherCopyRuns());
    int reopened = 0;
    std::vector<HotKeyAction> hotKeys;
    running->listen(loop, stepped, [&] { ++reopened; }, [&](HotKeyAction a) { hotKeys.push_back(a); });
    const auto lines = log.linesIn("GP app:");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is taken by " + c.said), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(place.socketFile()), std::string::npos) << lines[0];

    // Handed over from a thread while the running copy's loop turns.
    auto later = [&](const std::function<int(SingleInstance&)>& handOver) {
      RecordingSystemLog laterLog;
      std::atomic<bool> done{false};
      int status = -1;
      bool another = false;
      std::thread start([&] {
        SingleInstance instance(place, laterLog);
        another = instance.anotherCopyRuns();
        if (another) status = handOver(instance);
        done = true;
      });
      while (!done) loop.runFor(0.01);
      start.join();
      EXPECT_TRUE(another) << "a second copy ran";
      return status;
    };
    EXPECT_EQ(later([](SingleInstance& i) { return i.handOver(); }), 0);
    EXPECT_EQ(later([](SingleInstance& i) { return i.handOverHotKey(HotKeyAction::open); }), 0);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(hotKeys, std::vector<HotKeyAction>{HotKeyAction::open});

    // The name is free again: a later start takes it, finds the folder's
    // lock held, lets the name go and hands over.
    other.reset();
    if (own >= 0) ::close(own);
    EXPECT_EQ(later([](SingleInstance& i) { return i.handOver(); }), 0);
    EXPECT_EQ(reopened, 2);
    EXPECT_TRUE(InstanceLock::tryAcquire(place.lockName())->acquired()) << "the later start let the name go";

    // The copy ends: its folder lock goes with it, and the next start is the copy.
    running.reset();
    EXPECT_FALSE(SingleInstance(place, log).anotherCopyRuns());
  }
}

// Whether a socket is bound to the abstract name `name` (the kernel's table
// of unix sockets writes it "@name").
bool nameIsBound(const std::string& name) {
  // Read line by line: a file of /proc tells no size beforehand.
  std::ifstream table("/proc/net/unix");
  const std::string wanted = " @" + name;
  for (std::string line; std::getline(table, line);) {
    if (line.ends_with(wanted)) return true;
  }
  return false;
}

// Whether the copy holding `place`'s lock is listening yet: a word it ignores
// is answered. The name is bound first thing at start, the listening comes
// once the program is up.
bool listening(const InstancePlace& place) {
  return nameIsBound(place.lockName()) && sendToInstance(place.socketAddress(), "hotkey none", 0.2).ok();
}

// The built program, headless, in a home of the test's own.
class HeadlessProgramTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGKILL);
      (void)waitFor(pid, 5);
    }
  }

  static std::string program() { return std::string(GP_BINARY_DIR) + "/bin/glimmerpod"; }
  std::vector<std::string> environment(bool withRuntimeFolder) const {
    std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin",
                                    "XDG_CONFIG_HOME=" + home.file(".config")};
    if (withRuntimeFolder) env.push_back("XDG_RUNTIME_DIR=" + runtime());
    return env;
  }
  pid_t startProgram(bool withRuntimeFolder = true) {
    const pid_t child = test::spawnQuietly(program(), environment(withRuntimeFolder));
    if (child > 0) started.push_back(child);
    return child;
  }
  // Started with its log (standard error) going to `logFile`.
  pid_t startProgramLogging(const std::string& logFile) {
    const auto env = environment(true);
    SpawnOptions options;
    options.input = StdStream::Null;
    options.output = StdStream::Null;
    auto child = spawn({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", program(), logFile}, &env, options);
    EXPECT_TRUE(child.ok()) << child.error().message;
    if (!child) return -1;
    started.push_back(*child);
    return *child;
  }
  std::string runtime() const { return home.file("runtime"); }
  InstancePlace place(bool withRuntimeFolder) const {
    return withRuntimeFolder ? InstancePlace{runtime() + "/glimmerpod", runtime()}
                             : InstancePlace{home.file(".cache/glimmerpod"), ""};
  }
  std::string dataDir() const { return home.file(".claude/glimmerpod"); }

  test::TempDir home;
  std::vector<pid_t> started;
};

TEST_F(HeadlessProgramTest, ALaterStartHandsOverWhateverHappenedToTheDataFolder) {
  struct Case {
    const char* what;
    std::function<void(const std::string& dataDir, const std::string& instanceFolder)> change;
  };
  const Case cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}},
      {"deleted", [](const std::string& d, const std::string&) { ASSERT_TRUE(files::removeTree(d).ok()); }},
      {"the instance folder (the cache's or the runtime's) deleted",
       [](const std::string&, const std::string& f) { ASSERT_TRUE(files::removeTree(f).ok()); }},
      {"deleted and made again by the hook",
       [](const std::string& d, const std::string&) {
         ASSERT_TRUE(files::removeTree(d).ok());
         ASSERT_TRUE(files::makeDirs(d, 0700).ok());
       }},
      {"replaced",
       [](const std::string& d, const std::string&) {
         ASSERT_TRUE(files::makeDirs(d + ".new", 0700).ok());
         ASSERT_EQ(std::rename(d.c_str(), (d + ".old").c_str()), 0);
         ASSERT_EQ(std::rename((d + ".new").c_str(), d.c_str()), 0);
       }},
  };
  for (bool withRuntimeFolder : {true, false}) {
    const InstancePlace instancePlace = place(withRuntimeFolder);
    const std::string name = instancePlace.lockName();
    if (withRuntimeFolder) {
      ASSERT_TRUE(files::makeDirs(runtime(), 0700).ok());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withRuntimeFolder ? "" : ", no runtime folder"));
      const pid_t first = startProgram(withRuntimeFolder);
      ASSERT_GT(first, 0);
      ASSERT_TRUE(pollUntil([&] { return listening(instancePlace) && files::exists(dataDir()); }))
          << "the first copy did not come up";
      c.change(dataDir(), instancePlace.folder);

      const pid_t second = startProgram(withRuntimeFolder);
      auto ended = waitFor(second, 10);
      started.pop_back();
      ASSERT_TRUE(ended) << "the later start ran as a second copy: " << ended.error().message;
      EXPECT_EQ(*ended, 0);
      EXPECT_EQ(probe(first), 0) << "the first copy still runs";

      ASSERT_EQ(::kill(first, SIGTERM), 0);
      auto stopped = waitFor(first, 10);
      started.clear();
      ASSERT_TRUE(stopped);
      EXPECT_FALSE(nameIsBound(name)) << "the lock goes with its copy";
      (void)files::removeTree(dataDir() + ".old");
    }
  }
}

// Another user's program holds the name, listening there or only bound: the
// app starts at once and says what it found; a later start and a hot key's
// press reach it, and no second copy runs.
TEST_F(HeadlessProgramTest, AnotherUserAtTheNameNeitherKeepsTheAppOutNorLetsASecondCopyRun) {
  if (const std::string why = test::OtherUserSocket::unavailable(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(files::makeDirs(runtime(), 0700).ok());
  const InstancePlace instancePlace = place(true);
  for (bool listening : {true, false}) {
    SCOPED_TRACE(listening ? "listening" : "bound, not listening");
    test::OtherUserSocket squatter(instancePlace.lockName(), listening);
    ASSERT_TRUE(squatter.ok());
    const std::string logFile = home.file(listening ? "first-listening.log" : "first-bound.log");
    const pid_t first = startProgramLogging(logFile);
    ASSERT_GT(first, 0);
    const auto reachable = [&] { return sendToInstance(instancePlace.socketFile(), "hotkey none", 0.2).ok(); };
    ASSERT_TRUE(pollUntil([&] { return reachable() || probe(first) != 0; })) << "the first copy did not come up";
    ASSERT_EQ(probe(first), 0) << files::readFile(logFile, 1 << 16).valueOr("");
    const std::string said = files::readFile(logFile, 1 << 16).valueOr("");
    EXPECT_NE(said.find("is taken by a " + std::string(listening ? "program" : "socket") + " of another user (uid " +
                        std::to_string(test::OtherUserSocket::kSpareUid)),
              std::string::npos)
        << said;

    const auto env = environment(true);
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{program()}, std::vector<std::string>{program(), "--hotkey", "show-list"}}) {
      SCOPED_TRACE(argv.back());
      auto later = gp::run(argv, &env, 10);
      ASSERT_TRUE(later.ok()) << later.error().message;
      EXPECT_FALSE(later->timedOut) << "the later start ran as a second copy";
      EXPECT_EQ(later->exitCode, 0) << later->err;
    }
    EXPECT_EQ(probe(first), 0) << "the first copy still runs";
    ASSERT_EQ(::kill(first, SIGTERM), 0);
    ASSERT_TRUE(waitFor(first, 10));
    started.clear();
  }
}

TEST_F(HeadlessProgramTest, NothingIsWrittenIntoADataFolderThatIsALink) {
  ASSERT_TRUE(files::makeDirs(home.file("elsewhere")).ok());
  ASSERT_TRUE(files::makeDirs(home.file(".claude")).ok());
  ASSERT_EQ(::symlink(home.file("elsewhere").c_str(), dataDir().c_str()), 0);
  ASSERT_TRUE(files::makeDirs(runtime(), 0700).ok());
  const pid_t app = startProgram();
  ASSERT_GT(app, 0);
  ASSERT_TRUE(pollUntil([&] { return listening(place(true)); }));
  // Past the first refresh and its scan.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  EXPECT_EQ(probe(app), 0);
  EXPECT_TRUE(files::listDir(home.file("elsewhere"))->empty()) << "the link's target is left as it is";
}

}  // namespace
}  // namespace gp
