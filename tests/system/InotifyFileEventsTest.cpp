/*
 * Runs the inotify stream, which watches several folders and their direct entries, against real
 * temporary folders. The handler passed by the fixture's watch() stores each batch in `batches`; a
 * test makes its changes first, then pump() drains once and returns the batch. A folder that goes
 * away moves to missing() and is followed again only after a rearm() finds it. The last tests fill
 * the kernel queue and stop the stream from inside its own handler.
 */
#include "platform/system/InotifyFileEvents.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "SystemTestSupport.h"

namespace gp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;
using F = FileEvent;

// A failed poll gives -1 and so counts as not readable.
bool readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeoutMs) == 1;
}

class InotifyFileEventsTest : public ::testing::Test {
 protected:
  // Both folders exist before a test starts, but nothing is reported until it calls watch().
  void SetUp() override {
    test::makeDirs(a());
    test::makeDirs(b());
    auto created = InotifyFileEvents::create();
    ASSERT_TRUE(created) << created.error().message;
    events = std::move(*created);
  }
  std::string a() const { return dir / "a"; }
  std::string b() const { return dir / "b"; }
  WatchReport watch(const std::vector<std::string>& dirs) {
    return events->watch(dirs, [this](const std::vector<FileEvent>& batch) { batches.push_back(batch); });
  }
  // Events are queued by the calls that cause them; the wait only guards a
  // slow machine and ends as soon as the descriptor is readable.
  std::vector<FileEvent> pump() {
    batches.clear();
    if (readable(events->fd(), 1000)) events->drain();
    // One drain makes at most one batch, whatever the number of folders and events.
    EXPECT_LE(batches.size(), 1u);
    return batches.empty() ? std::vector<FileEvent>{} : batches[0];
  }
  // Stricter than deliversNothing(): not even an event that the stream would keep from the handler
  // may be queued.
  bool quiet() { return !readable(events->fd(), 0); }
  // Drains whatever is queued (possibly only bookkeeping the handler never sees).
  bool deliversNothing() {
    batches.clear();
    events->drain();
    return batches.empty();
  }

  test::TempDir dir;
  std::unique_ptr<InotifyFileEvents> events;
  std::vector<std::vector<FileEvent>> batches;
};

TEST_F(InotifyFileEventsTest, ReportsEachKindOfChangeWithItsPath) {
  struct Case {
    const char* name;
    std::function<void(const std::string& d)> before;  // not reported
    std::function<void(const std::string& d)> action;
    std::vector<FileEvent> expected;  // paths relative to the folder
  };
  // Each path gets one event with its flags merged, placed where the path first appeared. In the
  // atomic write, .tmp1 gathers Created and Modified from the writing and Renamed from the move,
  // and comes before state-pts3, which is first named as the move's target.
  const Case cases[] = {
      {"new file", nullptr, [](auto& d) { test::appendText(d + "/f", "x"); }, {{"f", F::Created | F::Modified}}},
      {"append", [](auto& d) { test::appendText(d + "/f", "x"); }, [](auto& d) { test::appendText(d + "/f", "y"); },
       {{"f", F::Modified}}},
      {"mode", [](auto& d) { test::appendText(d + "/f", "x"); }, [](auto& d) { ::chmod((d + "/f").c_str(), 0600); },
       {{"f", F::Attrib}}},
      {"remove", [](auto& d) { test::appendText(d + "/f", "x"); }, [](auto& d) { ::unlink((d + "/f").c_str()); },
       {{"f", F::Removed}}},
      {"rename", [](auto& d) { test::appendText(d + "/old", "x"); },
       [](auto& d) { std::rename((d + "/old").c_str(), (d + "/new").c_str()); },
       {{"old", F::Renamed}, {"new", F::Renamed}}},
      {"folder", nullptr, [](auto& d) { ::mkdir((d + "/sub").c_str(), 0755); },
       {{"sub", F::Created | F::IsDirectory}}},
      {"atomic write", [](auto& d) { test::appendText(d + "/state-pts3", "idle"); },
       [](auto& d) {
         test::appendText(d + "/.tmp1", "working");
         std::rename((d + "/.tmp1").c_str(), (d + "/state-pts3").c_str());
       },
       {{".tmp1", F::Created | F::Modified | F::Renamed}, {"state-pts3", F::Renamed}}},
      {"created and removed", nullptr,
       [](auto& d) {
         // A file that is gone by the time of the drain is still reported. Merged flags say what
         // happened, but not in which order.
         test::appendText(d + "/t", "x");
         ::unlink((d + "/t").c_str());
       },
       {{"t", F::Created | F::Modified | F::Removed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir fresh;
    if (c.before) c.before(fresh.path());
    watch({fresh.path()});
    c.action(fresh.path());
    std::vector<FileEvent> expected;
    for (const auto& e : c.expected) expected.push_back({fresh / e.path, e.flags});
    // Compares the order as well as the paths and flags.
    EXPECT_EQ(pump(), expected);
    EXPECT_TRUE(quiet());
  }
}

TEST_F(InotifyFileEventsTest, DeliversOneMergedBatchPerDrainOverEveryFolder) {
  // The second folder is given with a trailing slash, which must not turn up doubled in the
  // reported paths.
  watch({a(), b() + "/"});
  test::appendText(a() + "/x", "1");
  test::appendText(b() + "/y", "1");
  // The writes alternate between the folders, yet four of them make two events, in the order in
  // which the files were first touched.
  test::appendText(a() + "/x", "2");
  test::appendText(b() + "/y", "2");
  EXPECT_THAT(pump(), ElementsAre(F{a() + "/x", F::Created | F::Modified},
                                  F{b() + "/y", F::Created | F::Modified}));
  // Entries of subfolders are not watched.
  ::mkdir((a() + "/sub").c_str(), 0755);
  // Takes the event for the new subfolder out of the queue, so that quiet() below judges only the
  // file made inside it.
  pump();
  test::appendText(a() + "/sub/deep", "x");
  EXPECT_TRUE(quiet());
}

TEST_F(InotifyFileEventsTest, MissingFolderIsReportedAndArmedLater) {
  std::string sessions = dir / "sessions";
  WatchReport r = watch({a(), sessions});
  EXPECT_THAT(r.watched, ElementsAre(a()));
  EXPECT_THAT(r.missing, ElementsAre(sessions));
  EXPECT_THAT(events->missing(), ElementsAre(sessions));

  EXPECT_THAT(events->rearm().missing, ElementsAre(sessions));
  test::writeFile(dir / "plain-file", "");
  EXPECT_THAT(watch({dir / "plain-file"}).missing, ElementsAre(dir / "plain-file"));  // not a folder

  // A new watch() replaces the earlier folders: missing() ends up empty below, although plain-file
  // still is no folder.
  watch({a(), sessions});
  test::makeDirs(sessions);
  // Only the newly watched folder is listed; a() was already watched and is left out.
  r = events->rearm();
  EXPECT_THAT(r.watched, ElementsAre(sessions));
  EXPECT_THAT(r.missing, IsEmpty());
  EXPECT_THAT(events->missing(), IsEmpty());
  test::appendText(sessions + "/123.json", "{}");
  EXPECT_THAT(pump(), ElementsAre(F{sessions + "/123.json", F::Created | F::Modified}));
}

TEST_F(InotifyFileEventsTest, WatchedFolderRemovedOrMovedAwayStopsUntilRearmed) {
  watch({a(), b()});
  ASSERT_EQ(::rmdir(a().c_str()), 0);
  // A change of the watched folder itself comes under the folder's own path, marked Root.
  EXPECT_THAT(pump(), ElementsAre(F{a(), F::Root | F::Removed | F::IsDirectory}));
  EXPECT_THAT(events->missing(), ElementsAre(a()));

  ASSERT_EQ(std::rename(b().c_str(), (dir / "b-moved").c_str()), 0);
  EXPECT_THAT(pump(), ElementsAre(F{b(), F::Root | F::Renamed | F::IsDirectory}));
  test::appendText(dir / "b-moved/f", "x");  // the folder lives on elsewhere; not ours any more
  // Not quiet(): when a watch is dropped the kernel queues a last notice for it, so the descriptor
  // may be readable although the handler must hear nothing.
  EXPECT_TRUE(deliversNothing());
  EXPECT_THAT(events->missing(), ElementsAre(a(), b()));

  test::makeDirs(a());
  // b() is still gone from its path, so only a() comes back.
  EXPECT_THAT(events->rearm().watched, ElementsAre(a()));
  test::appendText(a() + "/f", "x");
  EXPECT_THAT(pump(), ElementsAre(F{a() + "/f", F::Created | F::Modified}));
}

// A watch belongs to the folder it was set on, not to the path. When another folder takes over the
// path and no event tells of it, the stream would go on following the old one; rearm() has to
// notice the change, report the old folder gone and watch the new one, all in one call.
TEST_F(InotifyFileEventsTest, AFolderDeletedOrReplacedWithoutAnEventIsFoundAtTheNextRearm) {
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> change;
  };
  const Case cases[] = {
      // A file held open below it keeps the deleted folder alive: no event.
      {"deleted while held, made again",
       [](const std::string& folder) { ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0); }},
      {"replaced by a folder moved over it",
       [](const std::string& folder) {
         test::makeDirs(folder + ".new");
         ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
         // rename() fails onto a folder that still has entries, which is why the old one is
         // removed first.
         ASSERT_EQ(std::rename((folder + ".new").c_str(), folder.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::makeDirs(a() + "/run");
    // Stays open until the new folder has been found, so that the old one's last events come late.
    const int held = ::open((a() + "/run/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    watch({a(), b()});
    EXPECT_THAT(events->rearm().watched, IsEmpty()) << "nothing to do while both are there";
    c.change(a());
    // Needed by the first case; in the second the moved folder already stands here.
    test::makeDirs(a());
    (void)pump();
    // Sets aside what the removal of the old entries reported, so that the one batch counted below
    // is the one rearm() delivers.
    batches.clear();
    // rearm() calls the handler itself, without a drain, before it returns.
    WatchReport r = events->rearm();
    EXPECT_THAT(r.watched, ElementsAre(a()));
    ASSERT_EQ(batches.size(), 1u) << "reported gone, as its own event would have";
    EXPECT_THAT(batches[0], ElementsAre(F{a(), F::Root | F::Removed | F::IsDirectory}));
    test::appendText(a() + "/state-pts1", "done");
    EXPECT_THAT(pump(), ElementsAre(F{a() + "/state-pts1", F::Created | F::Modified}));
    ::close(held);
    // Closing the file lets go of the old folder, and its delayed events may arrive now. The path
    // already belongs to the new folder, so passing them on would report a watched folder as gone.
    EXPECT_TRUE(deliversNothing()) << "the old folder's late goodbye is not news";
    ASSERT_EQ(std::system(("rm -rf '" + a() + "'").c_str()), 0);
    test::makeDirs(a());
  }
}

TEST_F(InotifyFileEventsTest, OverflowAsksForARescan) {
  long limit = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
  if (limit <= 0 || limit > 100000) GTEST_SKIP() << "queue limit " << limit;
  // Only a() is filled, but an overflow does not say which folder lost events, so b() has to be
  // rescanned too.
  watch({a(), b()});
  // Symbolic links make one event each, at one call each.
  for (long i = 0; i <= limit; ++i) {
    ASSERT_EQ(::symlink("t", (a() + "/l" + std::to_string(i)).c_str()), 0);
  }
  std::vector<FileEvent> all;
  // Everything is queued by now, so a zero timeout is enough; the backlog may take several drains.
  while (readable(events->fd(), 0)) {
    for (auto& e : pump()) all.push_back(e);
  }
  EXPECT_THAT(all, ::testing::Contains(F{a(), F::Rescan}));
  EXPECT_THAT(all, ::testing::Contains(F{b(), F::Rescan}));
  // Lost events do not end the watches.
  EXPECT_THAT(events->missing(), IsEmpty());
}

// stop() is called while drain() is still delivering, so drain() must not rely on the handler or
// the watches once the handler returns.
TEST_F(InotifyFileEventsTest, HandlerMayStopTheStream) {
  events->watch({a()}, [this](const std::vector<FileEvent>&) {
    // Only the number of calls matters here, so an empty batch is stored.
    batches.push_back({});
    events->stop();
  });
  test::appendText(a() + "/x", "1");
  ASSERT_TRUE(readable(events->fd(), 1000));
  events->drain();
  EXPECT_EQ(batches.size(), 1u);
  test::appendText(a() + "/y", "1");
  // Draining a stopped stream is allowed and delivers nothing, even after a change in the folder.
  events->drain();
  EXPECT_EQ(batches.size(), 1u);
  // Stopping does not count the folder as missing.
  EXPECT_THAT(events->missing(), IsEmpty());
}

}  // namespace
}  // namespace gp
