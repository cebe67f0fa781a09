// The 0.3 s check of the focused editor terminal: once per token change the
// home application is looked at again, the terminal's row is pinned and, as
// the highlight settings allow, the ring flashes around its pane.
#include <gtest/gtest.h>

#include "app/attention/FocusFlash.h"
#include "tests/support/standins/HeadlessShell.h"
#include "tests/attention/AttentionFakes.h"
#include "tests/core/CoreFakes.h"
#include "tests/core/ServiceFakes.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

using test::Lines;

constexpr auto flashRow = test::terminalRow;

class FocusFlashTest : public ::testing::Test {
 protected:
  FocusFlashTest() {
    workspace.apps = {RunningApplication{710, "code", "Code", "", false, false}};
    // Shell 100 has two rows, so a test can tell that the first is taken; shell 200 has one, and
    // 300 is left without any.
    sessions.rows_ = {flashRow(100, "needs", "/w/alpha"), flashRow(100, "done", "/w/beta"), flashRow(200, "working", "/w/gamma")};
  }
  void focus(const std::string& token) { stage.dir.write("active-terminal", token); }

  test::SettingsStage stage;
  test::FakeWorkspace workspace;
  test::FakeSessions sessions;
  HeadlessShell shell{sessions, [] {}};
  test::RecordingRingFlashes ring;
  int homeChecks = 0;
  // Declared last because it is built from the members above, which must exist before it and
  // outlive it.
  FocusFlash flash{{sessions, shell, ring, workspace, stage.settings, stage.dir.path(), [this] { ++homeChecks; }}};
};

TEST_F(FocusFlashTest, ANewTerminalIsPinnedAndFlashedAsTheSettingsAllow) {
  using Caption = AppSettings::CaptionStyle;
  // A flash needs highlights on and at least one thing to show: the ring, or a caption whose style
  // is not hidden. With only the caption on and the style hidden nothing is left, so the fourth
  // case expects none.
  struct Case {
    const char* name;
    bool highlights, ringOnClick, captionOnClick;
    Caption caption;
    bool flashes;
  };
  const Case cases[] = {
      {"everything on", true, true, true, Caption::outlineDot, true},
      {"ring only", true, true, false, Caption::outlineDot, true},
      {"caption only", true, false, true, Caption::segmented, true},
      {"caption only, captions hidden", true, false, true, Caption::hidden, false},
      {"neither", true, false, false, Caption::outlineDot, false},
      {"highlights off", false, true, true, Caption::outlineDot, false},
  };
  std::int32_t shellPid = 100;
  for (const Case& c : cases) {
    stage.settings.setHighlightsEnabled(c.highlights);
    stage.settings.setRingOnFocusClick(c.ringOnClick);
    stage.settings.setCaptionOnFocusClick(c.captionOnClick);
    stage.settings.setCaptionStyle(c.caption);
    shellPid = shellPid == 100 ? 200 : 100;  // a change every time
    focus(std::to_string(shellPid) + ":term");
    // The counter runs on through the cases, so each compares with its own starting value.
    const int homes = homeChecks;
    ring.flashes.clear();
    flash.check();
    EXPECT_EQ(homeChecks, homes + 1) << c.name;
    EXPECT_EQ(shell.pinnedShell(), shellPid) << c.name << ": pinned whatever the settings";
    ASSERT_EQ(ring.flashes.size(), c.flashes ? 1u : 0u) << c.name;
    if (!c.flashes) continue;
    const RingFlashes::PaneRing& f = ring.flashes[0];
    // The two settings pass through separately: "ring only" still flashes, with the caption marked
    // not eligible.
    EXPECT_EQ(f.ringEligible, c.ringOnClick) << c.name;
    EXPECT_EQ(f.captionEligible, c.captionOnClick) << c.name;
  }
}

TEST_F(FocusFlashTest, TheFlashCarriesTheTerminalsFirstSession) {
  focus("100:term");
  flash.check();
  ASSERT_EQ(ring.flashes.size(), 1u);
  const RingFlashes::PaneRing& f = ring.flashes[0];
  EXPECT_EQ(f.editorPid, 710);
  EXPECT_EQ(f.editorDesktopId, "code");
  EXPECT_EQ(f.shellPid, 100);
  EXPECT_EQ(f.status, SessionStatus::needs);
  EXPECT_EQ(f.caption.project, "alpha");
  EXPECT_EQ(f.caption.task, "task of alpha");
  EXPECT_EQ(f.caption.icon, sessions.rows_[0].badgeMode(stage.settings));
  EXPECT_EQ(f.rowId, sessions.rows_[0].id()) << "a caption that stays follows this row";

  // The same token again: nothing at all.
  flash.check();
  EXPECT_EQ(homeChecks, 1);
  EXPECT_EQ(ring.flashes.size(), 1u);
}

TEST_F(FocusFlashTest, NoFlashWithoutASessionOrItsEditor) {
  // The pin follows the token alone and happens even though no row matches.
  focus("300:term");  // no session on that shell
  flash.check();
  EXPECT_EQ(shell.pinnedShell(), 300);
  EXPECT_TRUE(ring.flashes.empty());

  workspace.apps.clear();  // the editor quit
  // The token changes from 300 to 100, so this check does run; the flash is missing only because
  // no application is left.
  focus("100:term");
  flash.check();
  EXPECT_TRUE(ring.flashes.empty());
}

// code-server's terminals live in a browser's page: the flash looks in the
// browser the user clicked into (in front), else the first one running.
TEST_F(FocusFlashTest, ABrowserServedEditorFlashesInTheBrowserThatShowsIt) {
  sessions.rows_[0].editorInBrowser = true;
  workspace.apps = {RunningApplication{710, "code", "Code", "", false, false},
                    RunningApplication{810, "", "firefox-esr", "", false, false},
                    RunningApplication{820, "", "chromium", "", false, true}};
  // The letter after the colon makes each token new while the shell stays 100. With 820 in front
  // the flash goes there; with none in front it goes to 810, the first browser listed; 710 in
  // front is no browser, so 810 again.
  const struct {
    const char* token;
    pid_t front;  // 0: none of them in front
    pid_t flashedIn;
  } cases[] = {{"100:a", 820, 820}, {"100:b", 0, 810}, {"100:c", 710, 810}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    for (RunningApplication& app : workspace.apps) app.active = app.pid == c.front;
    ring.flashes.clear();
    focus(c.token);
    flash.check();
    ASSERT_EQ(ring.flashes.size(), 1u);
    EXPECT_EQ(ring.flashes[0].editorPid, c.flashedIn);
    EXPECT_EQ(ring.flashes[0].editorDesktopId, "code");
  }
  // Keeps only the first entry, the editor's own application, which does not serve as a substitute
  // for a browser.
  workspace.apps.resize(1);  // no browser runs: nothing to flash in
  focus("100:d");
  ring.flashes.clear();
  flash.check();
  EXPECT_TRUE(ring.flashes.empty());
}

TEST_F(FocusFlashTest, ATokenNamingNoShellOnlyLooksAtHome) {
  focus("100:term");
  // Marks this token as already seen, so the check that follows finds no change and does not even
  // look at home.
  flash.noteLaunchToken("100:term");  // focused before launch
  flash.check();
  EXPECT_EQ(homeChecks, 0);
  // Zero, a negative number, a word and an empty token name no shell, yet each is remembered as
  // the last one and counts as a change, which makes four looks at home and no pin.
  for (const char* token : {"0:term", "-3", "zsh:1", ""}) {
    focus(token);
    flash.check();
    EXPECT_EQ(flash.lastFlashToken(), token);
  }
  EXPECT_EQ(homeChecks, 4);
  EXPECT_EQ(shell.pinnedShell(), 0);
  EXPECT_TRUE(ring.flashes.empty());
}

}  // namespace
}  // namespace gp
