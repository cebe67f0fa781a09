// The attention floor as the program's entry wires it: the shell's clicks
// reach its jumps, the hot key walks, and a jump arms the program's one
// focus ring.
#include "app/program/AttentionWiring.h"

#include <gtest/gtest.h>

#include "app/attention/JumpShellActions.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/EventMonitors.h"
#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

class NoActions final : public ShellActions {
 public:
  void focus(const SessionRow&) override { ++calls; }
  std::optional<std::string> openProject(const std::string&) override {
    ++calls;
    return std::nullopt;
  }
  bool isFullscreenSpace(std::uint32_t) const override { return false; }
  void switchToSpace(std::uint32_t) override { ++calls; }
  int calls = 0;
};

class AttentionWiringTest : public JumpFixture {
 protected:
  void SetUp() override {
    loadScene();
    scanWindows();
    // The ring is made before the wiring because the wiring is handed it. The fixture keeps its
    // own pointer, so the test can look at the very ring that a jump arms.
    focusRing = TerminalFocusRing::create({sched, sched, sched.wallClock(), settings, log, *services.accessibility,
                                           *services.windowList, *services.screens, *services.workspace, processes, monitors,
                                           dataDir, kOwnDesktopId},
                                          std::make_shared<RecordingRingDisplay>(&log));
    const AppServices app{sched,           sched.wallClock(), sched.mediaClock(), sched, defaults,
                          center,          processes,         nullptr,            {},    services,
                          env,             log,               home.path()};
    const AttentionLinks links{sessions, requests, dataDir, acks, checking, shell, headlessRing, *cache,
                               *watcher, *jumpQueue};
    wired = makeAttention(links, AttentionEnvironment{app, settings, actions, toastManager, focusRing});
  }

  EventMonitors monitors;
  FakeProcessTable processes;
  // Declared ahead of the wrapper that is built around it, since members are initialized in
  // declaration order.
  NoActions before;
  JumpShellActions actions{before};
  std::shared_ptr<TerminalFocusRing> focusRing;
  std::shared_ptr<RecordingToasts> toastManager = std::make_shared<RecordingToasts>();
  // Declared last, so it is destroyed first, while the ring, toasts and actions it was given still
  // exist.
  std::unique_ptr<AttentionServices> wired;
};

TEST_F(AttentionWiringTest, ClicksAndTheHotKeyJumpAndTheJumpArmsTheRing) {
  installExtension(EditorApp::vscode);
  const SessionRow row = editorRow(4242, "proj", SessionStatus::needs);
  sessions.rows_ = {row, terminalRow(4301, "pts3", "beta", SessionStatus::paused)};

  actions.focus(row);
  sched.advance(0.2);
  // The jump runs on the scheduler, so its effects are checked after the advance.
  EXPECT_EQ(before.calls, 0);
  EXPECT_EQ(focusRing->armed().target, 4242);
  EXPECT_TRUE(focusRing->armed().byJump);
  EXPECT_EQ(readData("focus-request"), "4242:1");

  wired->jumpToNextAttention();  // the pool is the "needs" session
  sched.advance(0.2);
  EXPECT_TRUE(log.contains("GP jump: hotkey pool=[task proj/needs/sh4242]"));

  wired.reset();
  actions.focus(row);
  // The count goes from 0 to exactly 1, which also shows that the hot-key walk above made no
  // counted call.
  EXPECT_EQ(before.calls, 1) << "with the floor gone the actions underneath answer";
}

}  // namespace
}  // namespace gp::test
