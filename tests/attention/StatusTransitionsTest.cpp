// The status transitions of a publish over recorded toasts, ring and jumps:
// a table of one session's change between two publishes under the settings
// that matter, then the sequences a table cannot show (the first publish,
// resolved waits, one jump for many, the jump priority, toast clicks).
#include <gtest/gtest.h>

#include "app/attention/CheckingFlow.h"
#include "app/attention/StatusTransitions.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "tests/attention/AttentionFakes.h"
#include "tests/core/CoreFakes.h"
#include "tests/core/ServiceFakes.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

using test::Lines;

// Feeds StatusTransitions one list of rows after another and reads back what it asked of the
// recording toasts, ring and jumper. Reactions come from comparing a row's status with the one
// remembered for its id, so each test primes with a first publish before making a change. When a
// session stops waiting, a jump to another waiting row can follow, and CheckingFlow then marks
// that row and has its toast checked. The recorders gather lines until take() empties them, so a
// forgotten take() leaks lines into the next check.
constexpr pid_t kEditorPid = 710;

// Derives every text from n, so rows with different numbers never share a tty, folder or title. A
// shellPid of 0 makes a row without a shell.
SessionRow transitionRow(int n, std::string_view status, std::int32_t shellPid) {
  SessionRow r;
  r.tty = "pts" + std::to_string(n);
  r.cwd = "/work/p" + std::to_string(n);
  r.folder = "p" + std::to_string(n);
  r.title = "claude " + std::to_string(n);
  r.taskTitle = "task " + std::to_string(n);
  r.shellPid = shellPid;
  r.status = test::status(status);
  return r;
}

class StatusTransitionsTest : public ::testing::Test {
 protected:
  // One running editor by default, since an interrupted flash needs an editor to draw over.
  StatusTransitionsTest() {
    workspace.apps = {RunningApplication{kEditorPid, "code", "Code", "", false, false}};
  }
  void publish(const std::vector<SessionRow>& rows) {
    // The fake sessions get the rows before notify() runs, so a lookup made during it finds the
    // same state as the rows passed in.
    sessions.rows_ = rows;
    transitions.notify(rows);
  }
  // Lines with the placeholders "A" and "B" for the ids of a and b.
  Lines named(Lines lines) const {
    // Replaces the final letter with the real id: "show needs A" becomes "show needs " followed by
    // a's id. The space in the test keeps other words ending in that letter intact.
    for (std::string& l : lines) {
      if (l.ends_with(" A")) l = l.substr(0, l.size() - 1) + a.id();
      if (l.ends_with(" B")) l = l.substr(0, l.size() - 1) + b.id();
    }
    return lines;
  }

  test::SettingsStage stage;
  test::FakeWorkspace workspace;
  test::FakeSessions sessions;
  test::CountingRequests requests;
  Acknowledgements acked;
  CheckingMarks marks;
  test::RecordingToasts toasts;
  test::RecordingRingFlashes ring;
  test::RecordingJumper jumper;
  CheckingFlow checking{{sessions, requests, acked, marks, toasts, stage.dir.path()}};
  // Built from references to the members above, CheckingFlow included, so it has to come last.
  StatusTransitions transitions{{toasts, ring, jumper, checking, workspace, stage.settings}};
  SessionRow a = transitionRow(1, "idle", 7);
  SessionRow b = transitionRow(2, "needs", 8);  // waits all along: the jump's target
};

TEST_F(StatusTransitionsTest, AChangeBetweenTwoPublishesReacts) {
  struct Case {
    const char* old;  // "" when a appears only at the second publish
    const char* now;
    bool autoJump = true;      // the setting
    bool highlights = true;    // the setting
    bool editorRuns = true;
    Lines toasts;              // what the toasts were asked, in order
    Lines ring;
    Lines jumps;
  };
  // Going from needs to working, done or idle resolves the toast, whereas needs to paused
  // dismisses it by force and flashes, because the session was interrupted and not answered.
  // Leaving needs for done shows no done toast; leaving paused for done does. Only a change to
  // working or done jumps on to b, not one to idle. A row that is new at the second publish is
  // announced when it waits or is paused, but stays silent when done or working.
  const Case cases[] = {
      {"", "needs", true, true, true, {"show needs A"}, {}, {}},
      {"working", "needs", true, true, true, {"show needs A"}, {}, {}},
      {"paused", "needs", true, true, true, {"show needs A"}, {}, {}},
      {"", "paused", true, true, true, {}, {"flashInterrupted 7"}, {}},
      {"needs", "paused", true, true, true, {"forceDismiss A"}, {"flashInterrupted 7"}, {}},
      {"needs", "paused", true, false, true, {"forceDismiss A"}, {}, {}},
      {"working", "paused", true, true, false, {}, {}, {}},
      {"working", "done", true, true, true, {"show done A"}, {}, {}},
      {"", "done", true, true, true, {}, {}, {}},
      {"", "working", true, true, true, {}, {}, {}},
      {"needs", "done", true, true, true, {"resolve A", "check B"}, {"dismissIfTarget 7"}, {"jump B"}},
      {"needs", "working", true, true, true, {"resolve A", "check B"}, {"dismissIfTarget 7"}, {"jump B"}},
      {"needs", "working", false, true, true, {"resolve A"}, {"dismissIfTarget 7"}, {}},
      {"paused", "working", true, true, true, {"check B"}, {"dismissIfTarget 7"}, {"jump B"}},
      {"paused", "done", true, true, true, {"show done A", "check B"}, {"dismissIfTarget 7"}, {"jump B"}},
      {"needs", "idle", true, true, true, {"resolve A"}, {"dismissIfTarget 7"}, {}},
      {"done", "seen", true, true, true, {}, {}, {}},
      {"done", "working", true, true, true, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(*c.old ? c.old : "(new)") + " -> " + c.now);
    // StatusTransitions remembers statuses, so each case gets its own set of objects; sharing the
    // fixture's would let one case's history decide the next one's reactions.
    test::SettingsStage s;
    s.settings.setAutoJumpNextNeeds(c.autoJump);
    s.settings.setHighlightsEnabled(c.highlights);
    test::FakeWorkspace ws;
    // Without a running editor the change to paused has no window to ring, and the expected flash
    // list is empty.
    if (c.editorRuns) ws.apps = workspace.apps;
    test::RecordingToasts t;
    test::RecordingRingFlashes r;
    test::RecordingJumper j;
    CheckingMarks m;
    CheckingFlow flow{{sessions, requests, acked, m, t, s.dir.path()}};
    StatusTransitions st{{t, r, j, flow, ws, s.settings}};

    // For a new row only b is in the first publish, which makes a appear at the second.
    const std::vector<SessionRow> before =
        *c.old ? std::vector{transitionRow(1, c.old, 7), b} : std::vector{b};
    st.notify(before);
    // b waits in both publishes, so this also shows that an unchanged wait is not announced again.
    st.notify(before);  // primed, nothing changed
    EXPECT_EQ(t.take(), Lines{}) << "no toast before the change";
    SessionRow after = transitionRow(1, c.now, 7);
    sessions.rows_ = {after, b};
    st.notify(sessions.rows_);
    EXPECT_EQ(t.take(), named(c.toasts));
    EXPECT_EQ(r.take(), c.ring);
    Lines jumps;
    // The jumper records bare ids; the prefix gives them the shape that named() expands.
    for (const std::string& id : j.jumps) jumps.push_back("jump " + id);
    EXPECT_EQ(jumps, named(c.jumps));
  }
}

TEST_F(StatusTransitionsTest, TheInterruptedFlashRingsTheRowsEditorPane) {
  a.editor = EditorApp::cursor;
  a.taskTitle = "fix the parser";
  workspace.apps.push_back(RunningApplication{720, "cursor", "Cursor", "", false, false});
  // A second copy of the same editor, listed after 720, and the fixture's other editor (710) ahead
  // of both: the pid must be chosen by the row's editor first and by list order second.
  workspace.apps.push_back(RunningApplication{721, "cursor", "Cursor", "", false, false});
  publish({a});
  a.status = SessionStatus::paused;
  publish({a});
  ASSERT_EQ(ring.flashes.size(), 1u);
  const RingFlashes::PaneRing& f = ring.flashes[0];
  EXPECT_EQ(f.editorPid, 720) << "the first running copy of the row's editor";
  EXPECT_EQ(f.editorDesktopId, "cursor");
  EXPECT_EQ(f.shellPid, 7);
  EXPECT_EQ(f.status, SessionStatus::paused);
  EXPECT_EQ(f.caption.project, "p1");
  EXPECT_EQ(f.caption.task, "fix the parser");
  EXPECT_EQ(f.caption.icon, a.badgeMode(stage.settings));

  // A row without a shell never flashes.
  SessionRow shellless = transitionRow(3, "working", 0);
  publish({shellless});
  shellless.status = SessionStatus::paused;
  publish({shellless});
  EXPECT_EQ(ring.flashes.size(), 1u);
}

TEST_F(StatusTransitionsTest, TheFirstPublishOnlyRecords) {
  // Both a and b are waiting now, and neither may be toasted.
  a.status = SessionStatus::needs;
  publish({a, b});
  EXPECT_TRUE(toasts.lines.empty());
  EXPECT_TRUE(ring.lines.empty());
  EXPECT_EQ(toasts.retains, 1) << "exited shells are still let go";
  EXPECT_TRUE(transitions.primed());
  EXPECT_EQ(transitions.lastStatus().at(a.id()), SessionStatus::needs);

  // A session that starts waiting at the second publish is toasted.
  SessionRow c = transitionRow(3, "needs", 9);
  publish({a, b, c});
  EXPECT_EQ(toasts.take(), Lines{"show needs " + c.id()});

  // One that goes away (its project hidden) and comes back as it left was
  // announced already: its restore announces nothing.
  publish({a, b});
  // The status of a missing row is kept, so c is compared as needs with needs and nothing has
  // changed.
  publish({a, b, c});
  EXPECT_EQ(toasts.take(), Lines{}) << "restored as it left";
  // One retain for each of the four publishes so far, whether or not anything changed.
  EXPECT_EQ(toasts.retains, 4);

  // One that left working and came back waiting has news.
  c.status = SessionStatus::working;
  publish({a, b, c});
  // Throws away what answering c caused, so that the last check sees only its return.
  toasts.take();
  publish({a, b});
  c.status = SessionStatus::needs;
  // The remembered status is still working from before c went away, so coming back as needs counts
  // as a change.
  publish({a, b, c});
  EXPECT_EQ(toasts.take(), Lines{"show needs " + c.id()});
}

TEST_F(StatusTransitionsTest, AnAnsweredWaitRaisesNoDoneToastUntilTheNextTurn) {
  // Primes with idle; otherwise the first needs below would only be recorded.
  publish({a});
  const std::string id = a.id();
  // needs shows the toast, working resolves it and remembers the session as answered, and done
  // uses up that memory instead of showing a toast. No other row is present, so no jump or check
  // lines mix in.
  for (const char* s : {"needs", "working", "done"}) {
    a.status = test::status(s);
    publish({a});
  }
  EXPECT_EQ(toasts.take(), (Lines{"show needs " + id, "resolve " + id}))
      << "the wait was resolved at working; done adds nothing";
  EXPECT_TRUE(transitions.resolvedNeeds().empty());
  for (const char* s : {"working", "done"}) {
    a.status = test::status(s);
    publish({a});
  }
  EXPECT_EQ(toasts.take(), Lines{"show done " + id}) << "a later turn finishes as usual";

  // A resolved wait is forgotten with its session.
  a.status = SessionStatus::needs;
  publish({a});
  a.status = SessionStatus::working;
  publish({a});
  EXPECT_EQ(transitions.resolvedNeeds(), std::set<std::string>{id});
  // A publish without the row is enough to drop its answered wait, even though no done ever came.
  publish({});
  EXPECT_TRUE(transitions.resolvedNeeds().empty());
}

TEST_F(StatusTransitionsTest, ManyAnsweredSessionsMakeOneJumpByPriority) {
  SessionRow c = transitionRow(3, "needs", 9);
  SessionRow d = transitionRow(4, "paused", 10);
  SessionRow e = transitionRow(5, "needs", 11);
  // Both c (needs) and d (paused) are answered in the next publish. That leaves e and b waiting,
  // and e comes first in the rows.
  publish({c, d, e, b});
  c.status = SessionStatus::working;
  d.status = SessionStatus::working;
  publish({c, d, e, b});
  EXPECT_EQ(jumper.jumps, std::vector<std::string>{e.id()}) << "one jump, to the first waiting row";
  EXPECT_TRUE(marks.contains(e.id()));

  // With "paused" first in the order, a paused session wins over waiting ones.
  stage.settings.setJumpPriority({SessionStatus::done, SessionStatus::paused, SessionStatus::needs});
  SessionRow f = transitionRow(6, "paused", 12);
  publish({f, e, b});
  e.status = SessionStatus::done;
  publish({f, e, b});
  EXPECT_EQ(jumper.jumps.back(), f.id());
  EXPECT_FALSE(marks.contains(f.id())) << "a paused session never enters checking";

  // Already in front: no jump.
  jumper.frontmost = {f.id()};
  e.status = SessionStatus::needs;
  publish({f, e, b});
  e.status = SessionStatus::working;
  publish({f, e, b});
  EXPECT_EQ(jumper.jumps.size(), 2u);
}

TEST_F(StatusTransitionsTest, AToastNamesItsSessionAndItsClickJumps) {
  SessionRow desktop = transitionRow(3, "working", 900);
  desktop.isDesktop = true;
  desktop.desktopWid = 41;
  // Not a path, so the toast title has to take this text as it stands.
  desktop.cwd = "Claude App";
  // An empty task makes the toast's subtitle fall back to the row's title.
  desktop.taskTitle = "";
  desktop.title = "Planning";
  publish({a, desktop});
  a.status = SessionStatus::needs;
  desktop.status = SessionStatus::done;
  publish({a, desktop});
  // Toasts come in row order, which is why a's is first and the desktop row's second.
  ASSERT_EQ(toasts.shown.size(), 2u);
  const ToastRequest& waiting = toasts.shown[0];
  EXPECT_EQ(waiting.title, "p1");
  EXPECT_EQ(waiting.subtitle, "task 1");
  EXPECT_EQ(waiting.icon, a.badgeMode(stage.settings));
  EXPECT_EQ(waiting.status, SessionStatus::needs);
  // The session id is also the key under which the recorder keeps the click handlers used below.
  EXPECT_EQ(waiting.path, a.id());
  const ToastRequest& done = toasts.shown[1];
  EXPECT_EQ(done.title, "Claude App") << "a desktop row keeps its pseudo folder";
  EXPECT_EQ(done.subtitle, "Planning") << "the title when there is no task";
  EXPECT_EQ(done.status, SessionStatus::done);
  // Drops the two show lines so that the checks after each click see only what the click caused.
  toasts.take();

  toasts.clicks.at(a.id())();
  EXPECT_EQ(jumper.jumps, std::vector<std::string>{a.id()});
  EXPECT_EQ(toasts.take(), Lines{"check " + a.id()}) << "a waiting toast's click goes to look";
  toasts.clicks.at(desktop.id())();
  EXPECT_EQ(jumper.jumps.back(), desktop.id());
  // The done toast's click jumps but asks for no check, since that session is not waiting.
  EXPECT_EQ(toasts.take(), Lines{});
}

TEST_F(StatusTransitionsTest, AClickAfterAttentionIsGoneDoesNothing) {
  // Lives outside the block so that the handler outlasts the StatusTransitions that made it.
  std::function<void()> click;
  {
    test::RecordingToasts t;
    StatusTransitions st{{t, ring, jumper, checking, workspace, stage.settings}};
    st.notify({a});
    a.status = SessionStatus::needs;
    st.notify({a});
    // Copied out of the recorder, because the recorder ends with the block too.
    click = t.clicks.at(a.id());
  }
  click();
  // The jumper belongs to the fixture and is still there, so a jump from the late click would be
  // seen.
  EXPECT_TRUE(jumper.jumps.empty());
}

}  // namespace
}  // namespace gp
