// "Checking" and acknowledgement as the user's focus moves: entering and
// dropping the marks with their toasts, the reaction to a changed
// active-terminal token, the pruning.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/attention/CheckingFlow.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "tests/attention/AttentionFakes.h"
#include "tests/core/CoreFakes.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

using test::Lines;

// A shorthand with a worked result: row(100, "needs", "/a") has tty "pts100" and shellPid 100, so
// two rows with one shell number share a terminal and differ by cwd.
constexpr auto row = test::terminalRow;

// The flow works on the same sessions, marks, acknowledgements and recorders the fixture holds, so
// a test changes those members, calls the flow and reads the outcome back from them.
class CheckingFlowTest : public ::testing::Test {
 protected:
  // Writing the token triggers nothing by itself; the flow reads it at the next
  // dismissFocusedToast().
  void focus(const std::string& token) { dir.write("active-terminal", token); }
  std::vector<SessionStatus> shown() {
    std::vector<SessionStatus> out;
    // Acknowledgements go first and checking marks over their result, so this gives the status a
    // list would show, in row order.
    for (const SessionRow& r : marks.apply(acked.apply(sessions.rows_))) out.push_back(r.status);
    return out;
  }

  test::TempDir dir;
  test::FakeSessions sessions;
  test::CountingRequests requests;
  Acknowledgements acked;
  CheckingMarks marks;
  test::RecordingToasts toasts;
  // Declared last because members are built in declaration order, and the flow is handed all the
  // others.
  CheckingFlow flow{{sessions, requests, acked, marks, toasts, dir.path()}};
};

TEST_F(CheckingFlowTest, EnteringCheckingHappensOnceAndOnlyForAWait) {
  const SessionRow waiting = row(100, "needs", "/a");
  flow.enterChecking(row(100, "paused", "/b"));
  flow.enterChecking(row(100, "seen", "/c"));
  EXPECT_TRUE(marks.empty());
  flow.enterChecking(waiting);
  flow.enterChecking(waiting);
  EXPECT_EQ(toasts.take(), Lines{"check " + waiting.id()});
  // One render for four calls: the paused row, the seen row and the repeated wait ask for none.
  EXPECT_EQ(requests.renders, 1);
}

TEST_F(CheckingFlowTest, DroppingEndsEveryOtherTerminalsMarks) {
  const SessionRow a = row(100, "needs", "/a"), b = row(200, "needs", "/b"), c = row(1000, "needs", "/c");
  for (const SessionRow& r : {a, b, c}) flow.enterChecking(r);
  toasts.take();
  const int renders = requests.renders;
  // The argument names the terminal whose marks stay; b and c lose theirs.
  flow.dropChecking(100);
  Lines unchecked = toasts.take();
  // The test leaves the order of the drops open. Sorted as text, pts1000 comes before pts200,
  // hence c before b.
  std::sort(unchecked.begin(), unchecked.end());
  EXPECT_EQ(unchecked, (Lines{"uncheck " + c.id(), "uncheck " + b.id()})) << "\"#1000\" does not end with \"#100\"";
  // Two marks dropped together cost a single render.
  EXPECT_EQ(requests.renders, renders + 1);
  flow.dropChecking(100);
  EXPECT_EQ(requests.renders, renders + 1) << "nothing dropped, nothing rendered";
  EXPECT_EQ(marks.ids(), std::set<std::string>{a.id()});
}

TEST_F(CheckingFlowTest, FocusingATerminalActsOnItsFirstSession) {
  // Terminal 100 hosts a waiting and a finished session; 200 one that the
  // user was checking.
  sessions.rows_ = {row(100, "needs", "/a"), row(100, "done", "/b"), row(200, "needs", "/c")};
  flow.enterChecking(sessions.rows_[2]);
  toasts.take();
  const int renders = requests.renders;

  focus("100:term");
  flow.dismissFocusedToast();
  EXPECT_EQ(toasts.take(), (Lines{"dismissForShell 100", "uncheck " + sessions.rows_[2].id(),
                                  "check " + sessions.rows_[0].id()}));
  // One render for dropping terminal 200's mark, one for entering the check on the first row.
  EXPECT_EQ(requests.renders, renders + 2);
  EXPECT_EQ(requests.refreshes, 0) << "the first session waits: nothing to acknowledge";
  using S = SessionStatus;
  EXPECT_EQ(shown(), (std::vector<S>{S::checking, S::done, S::needs}));

  // The same token again does nothing.
  flow.dismissFocusedToast();
  EXPECT_EQ(toasts.take(), Lines{});

  // A terminal whose first session is done: acknowledged, and a refresh
  // lets the next publish show it "seen".
  sessions.rows_ = {row(300, "done", "/d"), row(300, "needs", "/e")};
  // A bare number without a colon part is accepted as a token too.
  focus("300");
  flow.dismissFocusedToast();
  EXPECT_EQ(requests.refreshes, 1);
  EXPECT_EQ(acked.entries().count(sessions.rows_[0].id()), 1u);
  EXPECT_FALSE(marks.contains(sessions.rows_[1].id())) << "only the first session counts";
  EXPECT_EQ(shown(), (std::vector<S>{S::seen, S::needs}));
}

TEST_F(CheckingFlowTest, ATokenNamingNoShellOnlyMovesTheLastToken) {
  sessions.rows_ = {row(100, "needs", "/a")};
  focus("100:1");
  // Without this the waiting session on shell 100 would be checked by the next call.
  flow.noteLaunchToken("100:1");  // focused before launch: no change
  flow.dismissFocusedToast();
  // Zero, a negative, a word, nothing, and a number beyond 32 bits: none yields a shell, yet each
  // is remembered.
  for (const char* token : {"0:3", "-5:1", "zsh", "", "99999999999"}) {
    focus(token);
    flow.dismissFocusedToast();
    EXPECT_EQ(flow.lastFocusToken(), token);
  }
  EXPECT_EQ(toasts.take(), Lines{});
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(requests.refreshes + requests.renders, 0);
}

TEST_F(CheckingFlowTest, PruningKeepsOnlyMarksOfSessionsStillWaiting) {
  const SessionRow a = row(100, "needs", "/a"), b = row(200, "needs", "/b"), gone = row(300, "needs", "/c");
  for (const SessionRow& r : {a, b, gone}) flow.enterChecking(r);
  SessionRow answered = b;
  answered.status = SessionStatus::working;
  // The mark of b goes because "working" comes first, and gone loses its mark by having no row.
  sessions.rows_ = {a, answered, b};  // the first row with b's id decides
  toasts.take();
  flow.pruneChecking();
  EXPECT_EQ(marks.ids(), std::set<std::string>{a.id()});
  EXPECT_EQ(toasts.take(), Lines{}) << "no toast is touched by the pruning";
}

}  // namespace
}  // namespace gp
