/*
 * Runs the inotify watcher of a single folder against real temporary folders. A test changes the
 * folder, and pump() waits for the descriptor, drains it and returns the one mask the handler
 * stored in `calls`. A folder that is deleted, moved or not there yet leaves the watcher Missing
 * until rearm() finds it, while an overflowing kernel queue leaves it Watching and asks for a
 * rescan.
 */
#include "platform/system/InotifyDirectoryWatcher.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>

#include "SystemTestSupport.h"

namespace gp {
namespace {

using W = DirectoryWatcher;

class DirectoryWatcherTest : public ::testing::Test {
 protected:
  // A factory failure is recorded and gives null. The handler writes into the fixture's `calls`,
  // so the watcher must not outlive the test.
  std::unique_ptr<DirectoryWatcher> make(const std::string& path) {
    auto w = InotifyDirectoryWatcher::factory()(path, [this](std::uint32_t c) { calls.push_back(c); });
    EXPECT_TRUE(w);
    return w ? std::move(*w) : nullptr;
  }
  // The changes of one drain (0 when the handler was not called). The wait
  // ends as soon as something is queued; changes are queued by the calls
  // that make them.
  std::uint32_t pump(DirectoryWatcher& w, int timeoutMs = 1000) {
    calls.clear();
    pollfd p{w.fd(), POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) == 1) w.drain();
    // However many changes were queued, one drain may call the handler at most once, with their
    // bits joined.
    EXPECT_LE(calls.size(), 1u);
    return calls.empty() ? 0 : calls[0];
  }

  test::TempDir dir;
  std::vector<std::uint32_t> calls;
};

TEST_F(DirectoryWatcherTest, ReportsChangesToTheListing) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> action;
    std::uint32_t expected;
  };
  // Extend goes with a name that appears, so a rename inside the folder carries it, while a
  // removal or a move out gives Write alone.
  const Case cases[] = {
      {"new file", [](auto& d) { test::appendText(d + "/new", "x"); }, W::Write | W::Extend},
      {"removed file", [](auto& d) { ::unlink((d + "/existing").c_str()); }, W::Write},
      {"renamed inside", [](auto& d) { std::rename((d + "/existing").c_str(), (d + "/other").c_str()); },
       W::Write | W::Extend},
      {"moved out", [](auto& d) { std::rename((d + "/existing").c_str(), (d + "/../outside").c_str()); },
       W::Write},
      {"atomic replace",
       [](auto& d) {
         test::appendText(d + "/.tmp", "new");
         std::rename((d + "/.tmp").c_str(), (d + "/existing").c_str());
       },
       W::Write | W::Extend},
      // Contents and modes of entries are not changes of the folder.
      {"file contents", [](auto& d) { test::appendText(d + "/existing", "more"); }, 0},
      {"file mode", [](auto& d) { ::chmod((d + "/existing").c_str(), 0600); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir fresh;
    test::makeDirs(fresh / "watched");
    test::appendText(fresh / "watched/existing", "x");
    auto w = make(fresh / "watched");
    ASSERT_EQ(w->state(), W::State::Watching);
    c.action(fresh / "watched");
    // Where no change is expected, a wait would always run its full second; an unwanted event
    // would already be queued, so a zero timeout still catches it.
    EXPECT_EQ(pump(*w, c.expected ? 1000 : 0), c.expected);
  }
}

TEST_F(DirectoryWatcherTest, DeletedFolderGoesMissingAndIsRearmedWhenBack) {
  std::string path = dir / "data";
  test::makeDirs(path);
  auto w = make(path);
  ASSERT_EQ(::rmdir(path.c_str()), 0);
  EXPECT_EQ(pump(*w), W::Delete);
  EXPECT_EQ(w->state(), W::State::Missing);
  auto again = w->rearm();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, ENOENT);

  test::makeDirs(path);
  EXPECT_TRUE(w->rearm());
  EXPECT_EQ(w->state(), W::State::Watching);
  EXPECT_TRUE(w->rearm());  // already watching: nothing to do
  test::appendText(path + "/f", "x");
  EXPECT_EQ(pump(*w), W::Write | W::Extend);
}

TEST_F(DirectoryWatcherTest, MovedFolderIsLetGo) {
  std::string path = dir / "data";
  test::makeDirs(path);
  auto w = make(path);
  ASSERT_EQ(std::rename(path.c_str(), (dir / "elsewhere").c_str()), 0);
  EXPECT_EQ(pump(*w), W::Rename);
  EXPECT_EQ(w->state(), W::State::Missing);
  // An inotify watch follows the folder, not its path, so this file would still be reported had
  // the watch not been dropped.
  test::appendText(dir / "elsewhere/f", "x");
  calls.clear();
  // Drained directly, since pump() would wait a whole second when nothing is queued.
  w->drain();
  EXPECT_TRUE(calls.empty());
}

TEST_F(DirectoryWatcherTest, StartsMissingWhenThereIsNoFolderToWatch) {
  test::writeFile(dir / "file", "x");
  struct Case {
    std::string path;
    int code;
  } cases[] = {{dir / "sessions", ENOENT}, {dir / "file", ENOTDIR}, {dir / "no/such/deep", ENOENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A path that cannot be watched is no factory error: the watcher is made all the same, and
    // rearm() tells the reason.
    auto w = make(c.path);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->path(), c.path);
    EXPECT_EQ(w->state(), W::State::Missing);
    auto r = w->rearm();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, c.code);
  }
  // The trailing slash is dropped from path(), and the same watcher can be armed once the folder
  // exists.
  auto late = make(dir / "sessions/");
  EXPECT_EQ(late->path(), dir / "sessions");
  test::makeDirs(dir / "sessions");
  ASSERT_TRUE(late->rearm());
  test::appendText(dir / "sessions/42.json", "{}");
  EXPECT_EQ(pump(*late), W::Write | W::Extend);
}

TEST_F(DirectoryWatcherTest, OverflowAsksForARescan) {
  long limit = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
  // The limit stays 0 when the file cannot be read, and a very large one would take too many links
  // to exceed.
  if (limit <= 0 || limit > 100000) GTEST_SKIP() << "queue limit " << limit;
  auto w = make(dir.path());
  // Nothing is drained meanwhile, so one event more than the queue holds is made: with a limit of
  // 16384, links l0 to l16384 make 16385.
  for (long i = 0; i <= limit; ++i) {
    ASSERT_EQ(::symlink("t", (dir / ("l" + std::to_string(i))).c_str()), 0);
  }
  std::uint32_t all = 0;
  // The backlog may take several drains, so masks are joined until one gives 0; only the first may
  // have to wait.
  for (std::uint32_t c = pump(*w); c != 0; c = pump(*w, 0)) all |= c;
  EXPECT_EQ(all, W::Write | W::Extend | W::Rescan);
  EXPECT_EQ(w->state(), W::State::Watching);
}

}  // namespace
}  // namespace gp
