// The "checking" marks: entering, pruning, dropping other terminals, display.
#include <gtest/gtest.h>

#include "app/core/CheckingMarks.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

SessionRow row(std::int32_t shell, std::string_view status, std::string tty = "pts1") {
  SessionRow r;
  r.cwd = "/p";
  r.tty = std::move(tty);
  r.shellPid = shell;
  r.status = test::status(status);
  return r;
}

TEST(CheckingMarksTest, OnlyANeedsRowEntersAndOnlyOnce) {
  CheckingMarks marks;
  // The result tells whether a mark was added. Paused and checking rows are refused, and so is a
  // second needs row with an id already marked.
  EXPECT_FALSE(marks.enter(row(10, "paused")));
  EXPECT_FALSE(marks.enter(row(10, "checking")));
  EXPECT_TRUE(marks.enter(row(10, "needs")));
  EXPECT_FALSE(marks.enter(row(10, "needs")));
  EXPECT_EQ(marks.ids(), std::set<std::string>{row(10, "needs").id()});
}

TEST(CheckingMarksTest, PruningKeepsSessionsThatStillNeedTheUser) {
  CheckingMarks marks;
  SessionRow stays = row(10, "needs", "pts1");
  SessionRow moves = row(11, "needs", "pts2");
  SessionRow goes = row(12, "needs", "pts3");
  for (const auto& r : {stays, moves, goes}) marks.enter(r);

  // Changing the status leaves the id alone, so this copy stands for the same session. It comes
  // before its twin in the list, so working wins and the mark goes; `goes` loses its mark by not
  // being listed at all.
  SessionRow moved = moves;
  moved.status = SessionStatus::working;
  SessionRow laterTwin = moves;  // the first row with an id decides
  marks.prune({stays, moved, laterTwin});
  EXPECT_EQ(marks.ids(), std::set<std::string>{stays.id()});
}

TEST(CheckingMarksTest, FocusingATerminalDropsTheOthers) {
  CheckingMarks marks;
  SessionRow a = row(123, "needs", "pts1");
  SessionRow b = row(45, "needs", "pts2");
  SessionRow c = row(23, "needs", "pts3");  // "#123" must not match "#23"
  for (const auto& r : {a, b, c}) marks.enter(r);
  // Returns what it removed, here the marks of terminals 45 and 23. Repeating the call finds
  // nothing more to drop and returns an empty result.
  auto dropped = marks.dropExcept(123);
  EXPECT_EQ(marks.ids(), std::set<std::string>{a.id()});
  EXPECT_EQ(dropped.size(), 2u);
  EXPECT_TRUE(marks.dropExcept(123).empty());
}

TEST(CheckingMarksTest, TheOverlayShowsOverNeedsOnly) {
  CheckingMarks marks;
  SessionRow needs = row(1, "needs", "pts1");
  SessionRow other = row(2, "idle", "pts2");
  EXPECT_EQ(marks.apply({needs, other})[0].status, SessionStatus::needs);  // nothing marked
  marks.enter(needs);
  // Shares its id with the marked row, so the mark applies to both. Only the row still in needs is
  // shown as checking; a newer status such as done is never covered. Order and number of rows stay
  // as given.
  SessionRow nowDone = needs;
  nowDone.status = SessionStatus::done;
  auto out = marks.apply({other, needs, nowDone});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].status, SessionStatus::idle);
  EXPECT_EQ(out[1].status, SessionStatus::checking);
  EXPECT_EQ(out[2].status, SessionStatus::done);
}

}  // namespace
}  // namespace gp
