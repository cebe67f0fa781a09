// The fakes that later floors test against must behave like the real sources.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>

#include "platform/system/FakeDirectoryWatcher.h"
#include "platform/system/FakeFileEvents.h"
#include "platform/system/FakeProcessTable.h"

namespace gp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using F = FileEvent;

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // Zero timeout: the fake must have queued by now, so nothing is waited for.
  return ::poll(&p, 1, 0) == 1;
}

// post() only queues and makes the descriptor readable; drain() calls the handler, once, with the
// flags of each path merged. Of the first four posts only the two for state-pts1 arrive, as one
// event.
TEST(FakeFileEvents, DeliversPostedEventsForWatchedFoldersOnDrain) {
  FakeFileEvents fe;
  std::vector<std::vector<FileEvent>> batches;
  fe.setMissing("/h/.claude/sessions", true);
  WatchReport r = fe.watch({"/h/data", "/h/.claude/sessions"},
                           [&](const std::vector<FileEvent>& b) { batches.push_back(b); });
  EXPECT_THAT(r.watched, ElementsAre("/h/data"));
  EXPECT_THAT(r.missing, ElementsAre("/h/.claude/sessions"));

  fe.post("/h/data/state-pts1", F::Created);
  fe.post("/h/.claude/sessions/1.json", F::Created);  // not watched yet
  fe.post("/h/data/sub/deep", F::Created);            // below a watched folder's entries
  fe.post("/h/data/state-pts1", F::Modified);
  EXPECT_TRUE(readable(fe.fd()));
  EXPECT_TRUE(batches.empty());
  fe.drain();
  EXPECT_FALSE(readable(fe.fd()));
  EXPECT_THAT(batches, ElementsAre(ElementsAre(F{"/h/data/state-pts1", F::Created | F::Modified})));

  // rearm() reports what it tried again: the folder is still missing at first, then newly watched,
  // while /h/data, watched all along, is not listed.
  EXPECT_THAT(fe.rearm().missing, ElementsAre("/h/.claude/sessions"));
  fe.setMissing("/h/.claude/sessions", false);
  EXPECT_THAT(fe.rearm().watched, ElementsAre("/h/.claude/sessions"));
  fe.post("/h/.claude/sessions/1.json", F::Created);
  // Root marks an event of the watched folder itself; its removal also moves the folder from
  // watched() to missing().
  fe.post("/h/data", F::Root | F::Removed | F::IsDirectory);
  batches.clear();
  fe.drain();
  EXPECT_EQ(batches.size(), 1u);
  EXPECT_THAT(fe.missing(), ElementsAre("/h/data"));
  EXPECT_THAT(fe.watched(), ElementsAre("/h/.claude/sessions"));

  fe.stop();
  EXPECT_FALSE(fe.hasHandler());
  fe.post("/h/.claude/sessions/2.json", F::Created);
  batches.clear();
  fe.drain();
  EXPECT_TRUE(batches.empty());
}

TEST(FakeDirectoryWatcher, FollowsTheFolderComingAndGoing) {
  std::vector<std::uint32_t> calls;
  // The last argument says that the folder does not exist at the start, hence Missing.
  FakeDirectoryWatcher w("/h/.claude/sessions", [&](std::uint32_t c) { calls.push_back(c); }, false);
  EXPECT_EQ(w.state(), DirectoryWatcher::State::Missing);
  w.post(DirectoryWatcher::Write);  // nothing watched, nothing queued
  EXPECT_FALSE(readable(w.fd()));
  EXPECT_EQ(w.rearm().error().code, ENOENT);

  w.setExists(true);
  EXPECT_TRUE(w.rearm());
  w.post(DirectoryWatcher::Write);
  w.post(DirectoryWatcher::Extend);
  EXPECT_TRUE(readable(w.fd()));
  w.drain();
  // Two posts before one drain give one call with both bits.
  EXPECT_THAT(calls, ElementsAre(DirectoryWatcher::Write | DirectoryWatcher::Extend));

  // A Delete counts as the folder going away, so the rearm() after it fails without a
  // setExists(false).
  w.post(DirectoryWatcher::Delete);
  w.drain();
  EXPECT_EQ(w.state(), DirectoryWatcher::State::Missing);
  EXPECT_FALSE(w.rearm());
  // Failed tries count as well: two failures and one success.
  EXPECT_EQ(w.rearmCalls(), 3);
}

TEST(FakeProcessTable, AnswersLikeTheRealTable) {
  FakeProcessTable t;
  t.put(500, 1, {"/bin/zsh"}, "/home/u", "pts3", 1000.0);
  t.put(600, 500, {"/usr/local/bin/claude"}, "/home/u/proj", "pts3", 1010.0);
  t.put(601, 600, {"/bin/bash", "-c", "source ~/.claude/shell-snapshots/s.sh"}, "/home/u/proj");
  t.put(602, 600, {"node"});
  // A process whose details may not be read: the two empty fields make arguments() and
  // currentDirectory() answer EACCES, while allPids() still lists it.
  FakeProcessTable::Process hidden;
  hidden.info.pid = 700;
  hidden.info.parentPid = 1;
  hidden.arguments = std::nullopt;
  hidden.currentDirectory = std::nullopt;
  t.put(hidden);

  EXPECT_THAT(t.allPids(), ElementsAre(500, 600, 601, 602, 700));
  EXPECT_THAT(t.children(600), ElementsAre(601, 602));
  EXPECT_THAT(t.children(601), IsEmpty());
  EXPECT_EQ(*t.parentPid(600), 500);
  EXPECT_EQ(*t.startTime(600), 1010.0);
  auto claude = t.info(600);
  // The name is the last part of the first argument's path.
  EXPECT_EQ(claude->command, "claude");
  EXPECT_EQ(claude->terminalName, "pts3");
  // Major 136 and minor 3 in the usual encoding: 136 * 256 + 3 = 34819.
  EXPECT_EQ(claude->terminalDevice, 34819u);  // the number a real pts3 carries
  EXPECT_FALSE(t.info(601)->hasTerminal());
  EXPECT_EQ(*t.currentDirectory(600), "/home/u/proj");

  EXPECT_EQ(t.arguments(700).error().code, EACCES);
  EXPECT_EQ(t.currentDirectory(700).error().code, EACCES);
  t.remove(600);
  EXPECT_EQ(t.info(600).error().code, ESRCH);
  EXPECT_EQ(t.arguments(600).error().code, ESRCH);
  // The removed process leaves its parent's list as well.
  EXPECT_THAT(t.children(500), IsEmpty());
}

}  // namespace
}  // namespace gp
