// Attention inside the running app controller: what a publish makes visible
// and in which order (the acknowledgements before every observer, the
// transitions and the reaction to the focused terminal before the lists
// render, the pruning of marks after that reaction), with the automatic jump
// after an answered session and the focus check on a new token pinning a row.
#include <gtest/gtest.h>

#include "app/attention/Attention.h"
#include "tests/attention/AttentionFakes.h"
#include "tests/core/AppControllerFixture.h"
#include "tests/core/AppControllerPeer.h"

namespace gp {
namespace {

using test::Lines;
using S = SessionStatus;
using Shown = std::vector<SessionStatus>;

class AttentionPublishTest : public ::testing::Test {
 protected:
  AttentionPublishTest() {
    h.attentionInner = [this](const AttentionLinks& links) {
      return std::make_unique<Attention>(
          Attention::Parts{links, h.settings, *h.desktopServices.workspace, toasts, ring, jumper, autoJumps});
    };
  }
  void launch() {
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
  }
  // The statuses the lists showed at the first render of the next publish.
  Shown publishWith(const std::function<void()>& change) {
    change();
    std::size_t first = h.shell->renders.size();
    h.app->refresh();
    h.loop.runUntilIdle();
    EXPECT_GT(h.shell->renders.size(), first);
    return h.shell->renders.size() > first ? h.shell->renders[first] : Shown{};
  }
  std::function<void()> focus(pid_t shell) {
    return [this, shell] { h.home.write(".claude/glimmerpod/active-terminal", std::to_string(shell) + ":term"); };
  }
  std::string idOf(const std::string& cwd) const {
    for (const SessionRow& r : h.app->rows()) {
      if (r.cwd == cwd) return r.id();
    }
    return {};
  }

  test::AppHarness h;
  std::shared_ptr<test::RecordingToasts> toasts = std::make_shared<test::RecordingToasts>();
  std::shared_ptr<test::RecordingRingFlashes> ring = std::make_shared<test::RecordingRingFlashes>();
  std::shared_ptr<test::RecordingJumper> jumper = std::make_shared<test::RecordingJumper>();
  std::shared_ptr<test::RecordingAutoJumps> autoJumps = std::make_shared<test::RecordingAutoJumps>();
};

TEST_F(AttentionPublishTest, APublishShowsItsEffectsInTheirOrder) {
  // One session per terminal; each claude's shell is its pid - 1.
  std::string alpha = h.addSession(4242, 3, "work/alpha", "needs");
  std::string beta = h.addSession(5002, 4, "work/beta", "done");
  std::string gamma = h.addSession(6002, 5, "work/gamma", "needs");
  launch();
  EXPECT_EQ(toasts->take(), Lines{}) << "the first publish only records";

  // The user clicks into gamma's terminal: the lists of that very publish
  // show it "checking"; the published rows and the capsule keep "needs".
  EXPECT_EQ(publishWith(focus(6001)), (Shown{S::needs, S::done, S::checking}));
  EXPECT_EQ(h.statusOf(gamma), S::needs);
  EXPECT_EQ(h.shell->inner.buttonCounts().at(S::needs), 2);
  EXPECT_EQ(h.shell->inner.buttonCounts().count(S::checking), 0u);
  EXPECT_EQ(toasts->take(), (Lines{"dismissForShell 6001", "check " + idOf(gamma)}));

  // Gamma is answered: its wait is resolved and the app jumps on to alpha,
  // which the same publish shows "checking"; gamma's mark is pruned.
  EXPECT_EQ(publishWith([&] { h.writeState(5, "working"); }), (Shown{S::checking, S::done, S::working}));
  EXPECT_EQ(jumper->jumps, std::vector<std::string>{idOf(alpha)});
  EXPECT_EQ(toasts->take(), (Lines{"resolve " + idOf(gamma), "check " + idOf(alpha)}));
  EXPECT_EQ(ring->take(), Lines{"dismissIfTarget 6001"});

  // Gamma waits again (its terminal still focused): it reads "needs" and is
  // toasted again.
  EXPECT_EQ(publishWith([&] { h.writeState(5, "needs"); }), (Shown{S::checking, S::done, S::needs}));
  EXPECT_EQ(toasts->take(), Lines{"show needs " + idOf(gamma)});

  // Beta's terminal: alpha leaves "checking", beta's finished session is
  // acknowledged, and the refresh that follows publishes it "seen" to every
  // observer at once: the rows, the capsule, the change log and the lists.
  publishWith(focus(5001));
  EXPECT_EQ(h.statusOf(beta), S::seen);
  EXPECT_EQ(h.shell->inner.buttonCounts().at(S::seen), 1);
  EXPECT_EQ(h.shell->inner.buttonCounts().count(S::done), 0u);
  EXPECT_TRUE(h.log.contains("GP session: beta #02 (pts4) done -> seen"));
  EXPECT_EQ(h.shell->renders.back(), (Shown{S::needs, S::seen, S::needs}));
  EXPECT_EQ(toasts->take(), (Lines{"dismissForShell 5001", "uncheck " + idOf(alpha)}));
  EXPECT_EQ(h.statusOf(alpha), S::needs);
}

TEST_F(AttentionPublishTest, TheAutoJumpsRunBetweenTheTransitionsAndTheFocusedTerminal) {
  std::string alpha = h.addSession(4242, 3, "work/alpha", "needs");
  launch();
  // The start-up remembers the home, then the first publish runs its steps.
  EXPECT_EQ(autoJumps->take(), (Lines{"trackHome", "trackHome", "idle", "return"}));
  // An idle jump to alpha: the lists of that very publish show it "checking".
  for (const SessionRow& r : h.app->rows()) {
    if (r.cwd == alpha) autoJumps->idleTarget = r;
  }
  ASSERT_TRUE(autoJumps->idleTarget);
  EXPECT_EQ(publishWith([] {}), Shown{S::checking});
  EXPECT_EQ(autoJumps->take(), (Lines{"trackHome", "idle", "return"}));
  EXPECT_EQ(toasts->take(), Lines{"check " + idOf(alpha)});
  // The hot key and the activation of an application go to the jumps.
  h.app->jumpToNextAttention();
  AppControllerPeer::attention(*h.app).trackHome();
  EXPECT_EQ(autoJumps->take(), (Lines{"next", "trackHome"}));
}

TEST_F(AttentionPublishTest, TheFocusCheckPinsTheTerminalsRowBetweenPublishes) {
  h.addSession(4242, 3, "work/alpha", "working");
  launch();
  const std::size_t mark = h.calls.size();
  focus(4241)();
  // The change stream reports the token file written, as inotify would.
  h.fileEvents.post(h.home.file(".claude/glimmerpod/active-terminal"), FileEvent::Created | FileEvent::Renamed);
  h.loop.advance(AppController::kFocusCheckInterval);
  const test::Calls after = h.since(mark);
  EXPECT_NE(std::find(after.begin(), after.end(), "shell.focusSession 4241"), after.end());
}

}  // namespace
}  // namespace gp
