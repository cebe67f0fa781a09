// The idle auto-jump, the home application and the automatic return, on the
// manual scheduler: the desktop's idle time grows with virtual time and the
// pointer moving starts it again.
#include <gtest/gtest.h>

#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// Publishes session rows at chosen idle times and checks which terminals the idle jump goes to,
// whether the earlier application comes back, and what is logged. SetUp() leaves two waiting
// sessions, a and b, and starts the idle time at zero. Each refreshAfter() lets time pass,
// publishes, and lets the queued work run; scriptDevicesSince() then gives the terminals scripted
// since it was last asked, so every check covers only the steps just before it. The idle time
// keeps adding up from call to call until the pointer moves.
class IdleAutoJumpTest : public JumpFixture {
 protected:
  void SetUp() override {
    loadWithTwoWaiting();
    desktop->movePointer({10, 10});  // idle time starts now
  }
  // A refresh after `seconds` more of idle time, and what it queued.
  void refreshAfter(double seconds, std::vector<SessionRow> rows) {
    sched.advance(seconds);
    publish(std::move(rows));
    // Lets the queued work run, and counts as idle time too: refreshAfter(2.5) followed by
    // refreshAfter(13) publishes at 2.5 s and then at 15.7 s.
    sched.advance(0.2);
  }
};

using Devices = std::vector<std::string>;

TEST_F(IdleAutoJumpTest, EachWaitingSessionIsVisitedOncePerIdleSpell) {
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{}) << "not idle for 15 s yet";
  refreshAfter(13, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"});
  EXPECT_TRUE(checking.contains(a.id()));
  EXPECT_EQ(requests.renders, 1);
  // One refresh makes one jump at most. The first session is already visited, so this one goes to
  // the second.
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts2"});
  refreshAfter(2.5, {a, b});
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{});
  EXPECT_EQ(floor->idle().visited(), (std::set<std::string>{a.id(), b.id()}));

  // The visited set is not emptied by the movement itself but by the next refresh, which finds
  // only 2.5 s of idle time.
  desktop->movePointer({20, 20});
  refreshAfter(2.5, {a, b});
  EXPECT_TRUE(floor->idle().visited().empty()) << "activity starts a new spell";
  refreshAfter(15, {a, b});
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), (Devices{"pts1", "pts2"}));
}

TEST_F(IdleAutoJumpTest, ThePoolIsTheFirstOfNeedsAndPausedInThePriorityNeverDone) {
  SessionRow paused = terminalRow(4103, "pts3", "gamma", SessionStatus::paused);
  SessionRow done = terminalRow(4104, "pts4", "delta", SessionStatus::done);
  // The done status is passed over although it comes first, so paused leads and a, which needs
  // attention, stays out of the pool.
  settings.setJumpPriority({SessionStatus::done, SessionStatus::paused, SessionStatus::needs});
  refreshAfter(16, {a, paused, done});
  // The paused session has been visited, and the jump does not fall back to the next status in the
  // priority.
  refreshAfter(2.5, {a, paused, done});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts3"});
  EXPECT_FALSE(checking.contains(paused.id())) << "only a \"needs\" session enters checking";
  settings.setJumpPriority({SessionStatus::needs, SessionStatus::paused, SessionStatus::done});
  refreshAfter(2.5, {a, paused, done});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"});
  refreshAfter(2.5, {done});
  EXPECT_EQ(scriptDevicesSince(), Devices{});
}

TEST_F(IdleAutoJumpTest, ASessionAlreadyInFrontCountsAsVisited) {
  installExtension(EditorApp::vscode);
  SessionRow inEditor = editorRow(4242, "proj", SessionStatus::needs);
  ASSERT_TRUE(desktop->activate(710, 0).ok());
  // The token names the terminal the editor has focused; 4242 is the shell of the waiting row, so
  // that session is in front.
  reportFocused("4242");
  // Starts the idle time again, so that the 16 s below are counted from here.
  desktop->movePointer({10, 10});
  refreshAfter(16, {inEditor, b});
  EXPECT_TRUE(ring->calls.empty()) << "no jump to the session in front";
  EXPECT_TRUE(floor->idle().visited().contains(inEditor.id()));
  // The refresh before only marked the session in front as visited; the other waiting session gets
  // its turn now.
  refreshAfter(2.5, {inEditor, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts2"});
}

TEST_F(IdleAutoJumpTest, TheHomeApplicationComesBackOnceNoSessionWaits) {
  refreshAfter(16, {a});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"});
  EXPECT_EQ(frontApp(), 700);
  ASSERT_TRUE(floor->home().homeApp());
  EXPECT_EQ(floor->home().homeApp()->pid, 800) << "Notes was in front before the jump";
  EXPECT_TRUE(floor->cycle().walk().pendingAutoReturn);

  SessionRow later = terminalRow(4105, "pts5", "eps", SessionStatus::needs);
  // The first session is settled, but the new one is waiting in the same refresh, so the return
  // has to hold until that one is settled as well.
  a.status = SessionStatus::working;
  refreshAfter(2.5, {a, later});  // a new waiting session keeps the return pending
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts5"});
  EXPECT_EQ(frontApp(), 700);
  later.status = SessionStatus::done;
  refreshAfter(2.5, {a, later});
  EXPECT_EQ(frontApp(), 800);
  // The return brings back the window that was in front, not just its application.
  EXPECT_EQ(frontWindow(), 80u);
  EXPECT_FALSE(floor->cycle().walk().pendingAutoReturn);
  EXPECT_TRUE(log.contains("GP jump: returnToOrigin pid=800 wid=80 shellPid=0 homeStatus=n/a"));
}

TEST_F(IdleAutoJumpTest, AnEditorShowingAWaitingSessionIsNoHomeButTerminalIs) {
  const SessionRow inEditor = editorRow(4242, "proj", SessionStatus::needs);
  publish({inEditor});
  ASSERT_TRUE(desktop->activate(710, 0).ok());
  reportFocused("4242");
  // The editor shows a waiting session, so taking it as home would later bring the user back to
  // the very session that was jumped to.
  attention->trackHome();
  EXPECT_EQ(floor->home().homeApp()->pid, 800) << "left as it was";
  ASSERT_TRUE(desktop->activate(700, 0).ok());
  attention->trackHome();
  EXPECT_EQ(floor->home().homeApp()->pid, 700);
  // The token changing (the 0.3 s check) looks again.
  ASSERT_TRUE(desktop->activate(710, 0).ok());
  // 5000 belongs to no published session, so the editor may now become home.
  reportFocused("5000");
  attention->checkFocusFlash();
  EXPECT_EQ(floor->home().homeApp()->pid, 710);
  EXPECT_EQ(floor->home().homeApp()->wid, 94u);
}

TEST_F(IdleAutoJumpTest, HomeIsTheFrontAppUnlessItShowsAWaitingSession) {
  auto own = desktop->addApplication({.pid = 900, .desktopId = kOwnDesktopId, .name = "Glimmerpod",
                                      .windows = {{.number = 70, .title = "Glimmerpod"}}});
  ASSERT_TRUE(own.ok());
  struct Case {
    const char* name;
    pid_t front;
    // The number before the colon is matched with a row's shell: 100 is waiting and 200 is idle.
    std::string token;
    bool desktopWaiting;
    bool becomesHome;
  };
  const Case cases[] = {
      {"another application", 800, "", false, true},
      {"this app", 900, "", false, false},
      {"an editor on a waiting terminal", 710, "100:1", false, false},
      {"an editor on another terminal", 730, "200:1", false, true},
      {"an editor without a token", 710, "", false, true},
      {"the desktop app with a waiting window", 500, "", true, false},
      {"the desktop app without one", 500, "", false, true},
      {"Terminal, even on a waiting session", 700, "100:1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with 700 as home, so a home that was wrongly left alone or wrongly replaced
    // shows in the pid.
    ASSERT_TRUE(desktop->activate(700, 0).ok());  // a known home to start from
    reportFocused("");
    publish({});
    ASSERT_EQ(floor->home().homeApp()->pid, 700);
    ASSERT_TRUE(desktop->activate(c.front, 0).ok());
    reportFocused(c.token);
    std::vector<SessionRow> rows = {editorRow(100, "a", SessionStatus::needs),
                                    editorRow(200, "b", SessionStatus::idle)};
    if (c.desktopWaiting) rows.push_back(desktopRow(41, SessionStatus::paused));
    // Put in place without publish(), so that trackHome() alone decides.
    sessions.rows_ = rows;
    attention->trackHome();
    EXPECT_EQ(floor->home().homeApp()->pid, c.becomesHome ? c.front : 700);
  }
  ASSERT_TRUE(desktop->setFrontmost(std::nullopt).ok());
  attention->trackHome();  // no front application: home stays
  EXPECT_TRUE(floor->home().homeApp());
}

// A desktop that tells nothing of the user's input: its reading, however
// long, is not believed, and the jump stays off.
class UnknownIdleTime final : public IdleTime {
 public:
  // Far above the 15 s threshold, so only available() can hold the jump back.
  double secondsSinceLastInput() const override { return 1e6; }
  bool available() const override { return false; }
};

TEST_F(IdleAutoJumpTest, ADesktopWithoutIdleTimeNeverJumps) {
  services.idleTime = std::make_shared<UnknownIdleTime>();
  // The floor is built again to take up the replaced idle source.
  buildFloor();
  refreshAfter(16, {a, b});
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{});
  EXPECT_TRUE(floor->idle().visited().empty());
  EXPECT_FALSE(floor->cycle().walk().pendingAutoReturn);
}

TEST_F(IdleAutoJumpTest, TurningTheFeatureOffDropsAPendingReturn) {
  refreshAfter(16, {a});
  ASSERT_TRUE(floor->cycle().walk().pendingAutoReturn);
  settings.setIdleAutoJump(false);
  // The switch takes effect at the next refresh, which drops the pending return and forgets the
  // visited sessions.
  refreshAfter(2.5, {a});
  EXPECT_FALSE(floor->cycle().walk().pendingAutoReturn);
  EXPECT_TRUE(floor->idle().visited().empty());
  a.status = SessionStatus::working;
  refreshAfter(2.5, {a});
  EXPECT_EQ(frontApp(), 700) << "no return";
}

TEST_F(IdleAutoJumpTest, WithNoThresholdEverySessionJoiningThePoolIsVisitedOnce) {
  // At 0 s there is no idle spell to begin or end; a session is remembered as visited for as long
  // as it stays in the pool.
  settings.setIdleAutoJumpSeconds(0);
  refreshAfter(0, {a});
  refreshAfter(0, {a});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"});
  desktop->movePointer({1, 1});
  refreshAfter(0, {a, b});
  refreshAfter(0, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts2"}) << "activity does not reset the latch at 0 s";
  a.status = SessionStatus::working;
  // This refresh has to see the session outside the pool; without it the change to working and
  // back would go unnoticed and the session would stay visited.
  refreshAfter(0, {a, b});
  a.status = SessionStatus::needs;
  refreshAfter(0, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"}) << "a session that left the pool is visited again";
}

TEST_F(IdleAutoJumpTest, IdleTimeCountsFromTheStartAndEveryJumpIsLogged) {
  // The desktop was left alone for ten minutes before the app started.
  desktop->setIdleSeconds(600);
  // Built after the idle time is set, so the floor starts with 600 s already on the clock that
  // must not count.
  buildFloor();
  refreshAfter(2, {a, b});
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{}) << "idle time from before the start";
  EXPECT_TRUE(log.linesIn("GP jump: automatic").empty());
  // The publishes fall at 2 s, 4.7 s and 15.4 s after the start, counting 0.2 s after each
  // refresh. Only the last is past 15 s, though the desktop reports over 600 s each time.
  refreshAfter(10.5, {a, b});
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"}) << "15.4 s after the start";
  const std::vector<std::string> lines = log.linesIn("GP jump: automatic");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("automatic (idle 15 s) → "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" status=needs tty=pts1"), std::string::npos) << lines[0];
  refreshAfter(2.5, {a, b});
  EXPECT_EQ(log.linesIn("GP jump: automatic").size(), 2u) << "the second session's jump too";
}

TEST_F(IdleAutoJumpTest, TheTraceLineNeedsGpDebug) {
  refreshAfter(3, {a});
  EXPECT_TRUE(log.linesIn("GP idleJump").empty());
  env.set("GP_DEBUG", "");
  // The trace gives the idle time at the publish: 3 s, the 0.2 s after the first refresh and 0.5 s
  // more make 3.7. That is below 15, so the line names a target without any jump being made.
  refreshAfter(0.5, {a, b});
  EXPECT_EQ(log.linesIn("GP idleJump"),
            std::vector<std::string>{"GP idleJump idle=3.7 thr=15 target=" + a.id() + " latched=0"});
}

}  // namespace
}  // namespace gp::test
