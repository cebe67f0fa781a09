// One copy per user, whatever happens to the data folder or the instance
// folder: the lock is a socket name made from the session's runtime folder
// (else the cache folder), with nothing on disk, a
// flood of requests to open again writes few log lines, and the built
// program, started headless, stays the only copy when its data folder is
// deleted or replaced and writes nothing into a data folder it refuses.
#include "app/program/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/InstanceChannel.h"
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

  pid_t startProgram(bool withRuntimeFolder = true) {
    const std::string program = std::string(GP_BINARY_DIR) + "/bin/glimmerpod";
    std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin",
                                    "XDG_CONFIG_HOME=" + home.file(".config")};
    if (withRuntimeFolder) env.push_back("XDG_RUNTIME_DIR=" + runtime());
    const pid_t child = test::spawnQuietly(program, env);
    if (child > 0) started.push_back(child);
    return child;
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
