// The next-attention hot key over desk.json: the walk through the pool, the
// origin it remembers and the return to it.
#include <gtest/gtest.h>

#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

class AttentionCycleTest : public JumpFixture {
 protected:
  void SetUp() override {
    loadWithTwoWaiting();
  }
  // One press, and what it queued.
  void press() {
    attention->jumpToNextAttention();
    sched.advance(0.2);
  }
  // The device of every script run since the last call.
};

using Devices = std::vector<std::string>;

TEST_F(AttentionCycleTest, PressesWalkThePoolRoundAndTheEmptyPoolReturnsToTheOrigin) {
  // Two desktop-app sessions: while the app is in front the walk stays in the pool.
  SessionRow first = desktopRow(41, SessionStatus::needs);
  SessionRow second = desktopRow(42, SessionStatus::needs);
  publish({first, second});
  std::vector<std::uint32_t> fronts;
  for (int i = 0; i < 3; ++i) {
    press();
    fronts.push_back(frontWindow().value_or(0));
  }
  EXPECT_EQ(fronts, (std::vector<std::uint32_t>{41, 42, 41}));
  ASSERT_TRUE(floor->cycle().walk().origin);
  EXPECT_EQ(floor->cycle().walk().origin->pid, 800);
  EXPECT_EQ(floor->cycle().walk().origin->wid, 80u);
  EXPECT_EQ(log.linesIn("GP jump: hotkey (").back(),
            "GP jump: hotkey (idx 0/2) → Trip plans status=needs tty= shellPid=500");
  EXPECT_TRUE(log.contains("GP jump: hotkey pool=[Trip plans/needs/sh500 Trip plans/needs/sh500] "
                           "lastJumped=desktop:42 frontInPool=1"));

  first.status = second.status = SessionStatus::working;
  publish({first, second});
  press();
  EXPECT_TRUE(log.contains("GP jump: pool EMPTY → returnToOrigin"));
  EXPECT_TRUE(log.contains("GP jump: returnToOrigin pid=800 wid=80 shellPid=0 homeStatus=n/a"));
  EXPECT_EQ(frontApp(), 800);
  EXPECT_EQ(frontWindow(), 80u);
  EXPECT_FALSE(floor->cycle().walk().origin);

  log.clear();
  press();
  EXPECT_EQ(log.linesIn("GP jump: returnToOrigin"),
            std::vector<std::string>{"GP jump: returnToOrigin — no origin recorded (no-op)"});
}

// Three sessions in xterms of their own, and a plain xterm the user starts
// from (xterms.json): each press visits one, and once none waits the next
// press brings the plain xterm back, walk after walk. A session's own
// terminal window keeps the walk's origin, also once the session has left
// the pool (a finished one is seen on arrival).
TEST_F(AttentionCycleTest, FromAPlainTerminalTheWalkVisitsEachSessionAndTheNextPressComesBack) {
  loadScene("xterms.json");
  terminalShownIn = [](const std::string& terminal, std::uint32_t window) {
    return (terminal == "pts1" && window == 61) || (terminal == "pts2" && window == 62) ||
           (terminal == "pts3" && window == 63);
  };
  buildFloor();
  struct Case {
    const char* what;
    SessionStatus waiting;
    SessionStatus visited;  // what a visited session shows at the next publish
  } cases[] = {
      {"finished, seen on arrival", SessionStatus::done, SessionStatus::seen},
      {"needing the user, answered", SessionStatus::needs, SessionStatus::working},
  };
  for (const Case& c : cases) {
    for (int walk = 0; walk < 2; ++walk) {
      ASSERT_TRUE(desktop->raiseWindow(60).ok());
      std::vector<SessionRow> rows = {terminalRow(4101, "pts1", "alpha", c.waiting),
                                      terminalRow(4102, "pts2", "beta", c.waiting),
                                      terminalRow(4103, "pts3", "gamma", c.waiting)};
      publish(rows);
      std::vector<std::uint32_t> fronts;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        press();
        fronts.push_back(frontWindow().value_or(0));
        rows[i].status = c.visited;
        publish(rows);
      }
      EXPECT_EQ(fronts, (std::vector<std::uint32_t>{61, 62, 63})) << c.what;
      ASSERT_TRUE(floor->cycle().walk().origin) << c.what;
      EXPECT_EQ(floor->cycle().walk().origin->wid, 60u) << c.what << ", walk " << walk;
      press();
      EXPECT_EQ(frontWindow(), 60u) << c.what << ", walk " << walk << ": the plain xterm comes back";
      EXPECT_EQ(frontApp(), 600) << c.what;
      EXPECT_FALSE(floor->cycle().walk().origin);
    }
  }
  EXPECT_EQ(log.linesIn("GP jump: returnToOrigin pid=600 wid=60").size(), 4u);
  EXPECT_EQ(log.linesIn("GP jump: hotkey pool=[task alpha/done").size(), 2u);
  EXPECT_TRUE(log.contains("GP jump: hotkey pool=[task beta/done/sh4102 task gamma/done/sh4103] "
                           "lastJumped=tty:pts1:" + cwd("alpha") + "#4101 frontInPool=1"));
}

TEST_F(AttentionCycleTest, APressFromAnotherTerminalStartsAWalkOfItsOwn) {
  // The user leaves the walk for a terminal that shows none of its sessions:
  // the next press records that one as the place to come back to.
  loadScene("xterms.json");
  terminalShownIn = [](const std::string& terminal, std::uint32_t window) {
    return (terminal == "pts1" && window == 61) || (terminal == "pts2" && window == 62);
  };
  buildFloor();
  std::vector<SessionRow> rows = {terminalRow(4101, "pts1", "alpha", SessionStatus::needs),
                                  terminalRow(4102, "pts2", "beta", SessionStatus::needs)};
  publish(rows);
  press();
  EXPECT_EQ(floor->cycle().walk().origin->wid, 60u);
  ASSERT_TRUE(desktop->raiseWindow(63).ok());
  press();
  EXPECT_EQ(frontWindow(), 62u);
  EXPECT_EQ(floor->cycle().walk().origin->wid, 63u);
  EXPECT_EQ(floor->cycle().walk().visited, std::vector<std::string>{rows[1].id()});
  press();  // from beta's own window: the origin stays
  EXPECT_EQ(frontWindow(), 61u);
  EXPECT_EQ(floor->cycle().walk().origin->wid, 63u);
}

TEST_F(AttentionCycleTest, ThePoolFollowsThePriorityAndASessionLeavingItRestartsTheWalk) {
  SessionRow done = terminalRow(4103, "pts3", "gamma", SessionStatus::done);
  SessionRow paused = terminalRow(4104, "pts4", "delta", SessionStatus::paused);
  settings.setJumpPriority({SessionStatus::done, SessionStatus::paused, SessionStatus::needs});
  publish({a, done, paused});
  press();
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts3"});
  // "done" was jumped to (and acknowledged); the pool moves on to "paused".
  done.status = SessionStatus::seen;
  publish({a, done, paused});
  press();
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts4"});

  settings.setJumpPriority({SessionStatus::needs, SessionStatus::paused, SessionStatus::done});
  publish({a, b, paused});
  press();
  press();
  EXPECT_EQ(scriptDevicesSince(), (Devices{"pts1", "pts2"}));
  b.status = SessionStatus::working;  // the last one visited leaves the pool
  publish({a, b, paused});
  press();
  EXPECT_EQ(scriptDevicesSince(), Devices{"pts1"}) << "the walk starts over at index 0";
}

TEST_F(AttentionCycleTest, TheOriginIsKeptWhileTheUserStaysInThePoolAndNeverOurOwnApp) {
  installExtension(EditorApp::vscode);
  SessionRow inEditor = editorRow(4242, "proj", SessionStatus::needs);
  publish({inEditor, a});
  press();
  ASSERT_TRUE(floor->cycle().walk().origin);
  EXPECT_EQ(floor->cycle().walk().origin->pid, 800);
  // The editor now shows the pool's session: the next press keeps the origin.
  reportFocused("4242:x");
  ASSERT_TRUE(desktop->activate(710, 0).ok());
  press();
  EXPECT_EQ(floor->cycle().walk().origin->pid, 800);
  EXPECT_TRUE(log.contains("frontInPool=1"));

  // A press from our own window records no origin.
  auto own = desktop->addApplication({.pid = 900, .desktopId = kOwnDesktopId, .name = "Glimmerpod",
                                      .windows = {{.number = 70, .title = "Glimmerpod"}}});
  ASSERT_TRUE(own.ok());
  ASSERT_TRUE(desktop->activate(900, 0).ok());
  reportFocused("");
  press();
  EXPECT_FALSE(floor->cycle().walk().origin);
  publish({});
  press();
  EXPECT_TRUE(log.contains("GP jump: returnToOrigin — no origin recorded (no-op)"));
}

TEST_F(AttentionCycleTest, AnOriginInARunningSessionsTerminalIsReturnedToWithAFullJump) {
  installExtension(EditorApp::vscode);
  SessionRow home = editorRow(4242, "proj", SessionStatus::working);
  ASSERT_TRUE(desktop->activate(710, 0).ok());
  reportFocused("4242");
  publish({home, a});
  press();
  ASSERT_TRUE(floor->cycle().walk().origin);
  EXPECT_EQ(floor->cycle().walk().origin->shellPid, 4242);
  a.status = SessionStatus::working;
  publish({home, a});
  ring->calls.clear();
  press();
  EXPECT_TRUE(log.contains("GP jump: returnToOrigin pid=710 wid=94 shellPid=4242 homeStatus=working"));
  EXPECT_EQ(ring->calls.front(), "arm 4242");
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4242:1");
}

TEST_F(AttentionCycleTest, APressClosesThePopover) {
  publish({a});
  shell.togglePopover();
  ASSERT_TRUE(shell.isPopoverShown());
  press();
  EXPECT_FALSE(shell.isPopoverShown());
}

TEST_F(AttentionCycleTest, WhatCountsAsShowingASession) {
  SessionRow desk = desktopRow(0, SessionStatus::needs);
  SessionRow deskWindow = desktopRow(41, SessionStatus::needs);
  SessionRow inEditor = editorRow(4242, "proj", SessionStatus::needs);
  const FrontSession& front = floor->jumps().front();
  EXPECT_FALSE(front.isSession(desk)) << "Notes is in front";
  ASSERT_TRUE(desktop->activate(500, 0).ok());
  scanWindows();  // the desktop app's focused window is now known: 41
  EXPECT_TRUE(front.isSession(desk)) << "a desktop row without a window is shown whenever the app is in front";
  EXPECT_TRUE(front.isSession(deskWindow));
  EXPECT_FALSE(front.isSession(desktopRow(42, SessionStatus::needs)));
  EXPECT_TRUE(front.isInPool({inEditor, desk}));
  EXPECT_FALSE(front.isInPool({inEditor}));

  ASSERT_TRUE(desktop->activate(710, 0).ok());
  reportFocused("4242:1");
  EXPECT_TRUE(front.isSession(inEditor));
  EXPECT_TRUE(front.isInPool({inEditor}));
  EXPECT_FALSE(front.isSession(editorRow(4242, "proj", SessionStatus::needs, EditorApp::cursor)));
  reportFocused("x:4242");
  EXPECT_FALSE(front.isSession(inEditor));
  EXPECT_FALSE(front.isInPool({inEditor}));

  // Terminal shows no session, whatever it holds.
  ASSERT_TRUE(desktop->activate(700, 0).ok());
  EXPECT_FALSE(front.isInPool({terminalRow(4101, "pts1", "alpha", SessionStatus::needs)}));

  // A browser in front shows a code-server session the extension reports
  // focused, never a desktop editor's.
  sim::Application chromium;
  chromium.pid = 900;
  chromium.name = "chromium";
  ASSERT_TRUE(desktop->addApplication(chromium).ok());
  sim::Window page;
  page.title = "main.c - proj - code-server - Chromium";
  ASSERT_TRUE(desktop->addWindow(900, page).ok());
  ASSERT_TRUE(desktop->activate(900, 0).ok());
  SessionRow served = inEditor;
  served.editorInBrowser = true;
  reportFocused("4242:1");
  EXPECT_TRUE(front.isSession(served));
  EXPECT_TRUE(front.isInPool({served}));
  EXPECT_FALSE(front.isSession(inEditor));
  EXPECT_FALSE(front.isInPool({inEditor}));
  reportFocused("4243:1");
  EXPECT_FALSE(front.isSession(served));
}

}  // namespace
}  // namespace gp::test
