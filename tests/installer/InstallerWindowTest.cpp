// The installer window as a user meets it: what it says before, during and
// after an install, what its buttons do against a temporary root, and the
// uninstall behind its confirmation.
#include <gtest/gtest.h>

#include <functional>

#include "InstallerWindowFixture.h"
#include "installer/window/Palette.h"
#include "platform/ui/ApplicationDelegate.h"

namespace gp::installer {
namespace {

using testing::present;
using testing::readText;
using testing::writeText;

// Checks the installer window by its visible state and by the files that its actions leave under a
// temporary root. A test prepares the disk first and calls open() after, because the first screen
// is built from what is there at that moment. A click starts the work and shows its first effect
// at once; settle() then runs the queued work and brings the outcome back to the cards. With held
// results the news stops in a queue, so a test can release it one call at a time.
class InstallerWindowTest : public testing::InstallerWindowFixture {};

using S = CardState;

// Each case opens a new window over the same paths, so disk, sandbox flag and language must all be
// set again before open(). The sandbox warning wins over the version line: the installed Chinese
// case shows the warning, yet keeps its "reinstall" button and the uninstall link.
TEST_F(InstallerWindowTest, FirstScreenFollowsTheDiskAndTheLanguage) {
  struct Case {
    const char* name;
    bool installed, sandboxed, zh;
    const char* subhead;
    const char* button;
    bool link;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"fresh", false, false, false, "A radar for your Claude Code sessions, in the tray", "Install", false,
       {"App menu", "Auto-wired", "Precise jump"}},
      {"installed", true, false, false, "Installed · version 1.0", "Reinstall", true, {"~/.local/share/glimmerpod", "Wired", "Installed"}},
      {"fresh, test root", false, true, false, "⚠︎ Test mode: writes to a sandbox directory only", "Install", false,
       {"App menu", "Auto-wired", "Precise jump"}},
      {"installed, test root, Chinese", true, true, true, "⚠︎ 测试模式：只会写入沙箱目录", "重新安装", true,
       {"~/.local/share/glimmerpod", "已接线", "已安装"}},
      {"fresh, Chinese", false, false, true, "托盘里的 Claude Code 会话雷达", "开始安装", false,
       {"应用菜单", "自动接线", "精准跳转"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An installed case would otherwise leak into the next one: "fresh, test root" follows
    // "installed" and expects no uninstall link.
    ASSERT_TRUE(files::removeTree(paths.appDir()).ok());
    // This one file is all that a case adds to look installed; the link, the reinstall title and
    // the three changed status lines follow from it.
    if (c.installed) writeText(paths.installedProgram(), "#!/bin/sh\n");
    paths.isSandboxed = c.sandboxed;
    open(c.zh);
    EXPECT_EQ(controller->window().title(), c.zh ? "安装 Glimmerpod" : "Install Glimmerpod");
    EXPECT_EQ(text("headline"), "Glimmerpod");
    EXPECT_EQ(text("subhead"), c.subhead);
    EXPECT_EQ(primary().title(), c.button);
    EXPECT_TRUE(shown("primary"));
    EXPECT_FALSE(shown("progress"));
    EXPECT_EQ(shown("uninstall"), c.link);
    EXPECT_EQ(statuses(), c.statuses);
    // An installed machine still starts with idle cards. Their states tell about the current run,
    // while the status lines tell about the disk.
    EXPECT_EQ(states(), (std::vector<S>{S::idle, S::idle, S::idle}));
    EXPECT_EQ(card(InstallStep::extensions).name(), c.zh ? "扩展" : "Extension");
    EXPECT_EQ(card(InstallStep::hooks).name(), "hook");
    EXPECT_TRUE(controller->window().isKeyWindow());
  }
}

TEST_F(InstallerWindowTest, InstallShowsEveryStepAndEndsAllSet) {
  // An editor's folder must exist for the extension step to have somewhere to install. Without one
  // the step ends as skipped, as the equal-widths test expects.
  ASSERT_TRUE(files::makeDirs(home(".cursor")).ok());
  open();
  click("primary");
  // These checks stand before settle() on purpose: the click itself must switch the screen, before
  // any outcome has come back.
  EXPECT_EQ(text("headline"), "Installing");
  EXPECT_EQ(text("subhead"), "This takes a few seconds");
  EXPECT_FALSE(shown("primary"));
  EXPECT_TRUE(shown("progress"));
  settle();  // the work queue runs the steps; their news comes back

  EXPECT_EQ(text("headline"), "All set");
  EXPECT_EQ(text("subhead"), "Restart a Claude Code session to see it light up");
  EXPECT_EQ(states(), (std::vector<S>{S::ok, S::ok, S::ok}));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"~/.local/share/glimmerpod", "10 events", "Installed"}));
  EXPECT_EQ(primary().title(), "Launch Glimmerpod");
  EXPECT_EQ(primary().fill(), icolor::kDoneFill);
  EXPECT_TRUE(shown("primary"));
  EXPECT_FALSE(shown("progress"));
  EXPECT_FALSE(shown("uninstall"));
  EXPECT_TRUE(present(paths.installedProgram()));
  EXPECT_NE(readText(home(".claude/settings.json")).find("glimmerpod-status.sh"), std::string::npos);
  EXPECT_TRUE(present(home(".cursor/extensions/glimmerpod.focus-1.2.3/extension.js")));

  // Launching opens the installed app and quits the installer a moment later.
  click("primary");
  EXPECT_EQ(launcher.opened, std::vector<std::string>{paths.installedProgram()});
  // The two advances bracket the delay: the first stops 0.01 short of it, the second ends 0.01
  // past it. The app must still run at the first stop and be terminated at the second.
  loop.advance(InstallerWindowController::kQuitDelay - 0.01);
  EXPECT_FALSE(app.isTerminated());
  loop.advance(0.02);
  EXPECT_TRUE(app.isTerminated());
}

// The three cards share the row equally whatever their statuses say: on a
// fresh machine, installed (the App card names its folder), while a step
// runs, after an install and after an uninstall, in both languages.
TEST_F(InstallerWindowTest, TheCardsKeepEqualWidthsInEveryState) {
  // The content width less 68 points (2 * 26 and 2 * 8), split among three cards. The numbers are
  // repeated here, so a change to the row's spacing has to be made in this line too.
  const double each = (InstallerContent::kWidth - 2 * 26 - 2 * 8) / 3;
  auto widths = [&](const char* when) {
    SCOPED_TRACE(when);
    // Frames are only current after a layout pass, and a changed status line may have made the old
    // ones stale.
    controller->window().contentView()->layoutSubtreeIfNeeded();
    for (InstallStep step : kAllSteps) EXPECT_DOUBLE_EQ(card(step).frame().size.width, each);
  };
  for (const bool zh : {false, true}) {
    SCOPED_TRACE(zh ? "zh" : "en");
    ASSERT_TRUE(files::removeTree(paths.appDir()).ok());
    open(zh);
    widths("fresh");
    click("primary");
    widths("installing");
    settle();
    ASSERT_EQ(states(), (std::vector<CardState>{CardState::ok, CardState::ok, CardState::skipped}));
    // Makes sure that the long folder path really is on the card; with a short status the width
    // check after it would prove little.
    ASSERT_NE(card(InstallStep::app).status().find("/glimmerpod"), std::string::npos);
    widths("all set");
    // The window is opened again without clearing the app folder, so this first screen finds the
    // install that the click above made.
    open(zh);
    widths("installed");
  }
}

// The cards' names stand on one baseline, and so do their statuses, in
// English and in Chinese, where "App" and "hook" sit beside "扩展" (set in
// a taller font), before an install and after it (the App card names its
// folder).
TEST_F(InstallerWindowTest, TheCardsNamesAndStatusesShareTheirBaselines) {
  // A line's baseline in the window: where its text stands.
  auto baseline = [&](InstallStep step, const char* line) {
    // A depth-first search for the label whose layer has the given name. It is a std::function
    // because a lambda held in auto cannot call itself by name here.
    std::function<Label*(View&)> find = [&](View& v) -> Label* {
      for (const auto& sub : v.subviews()) {
        auto* label = dynamic_cast<Label*>(sub.get());
        if (label && label->layer()->name == line) return label;
        if (Label* inside = find(*sub)) return inside;
      }
      return nullptr;
    };
    Label* label = find(card(step));
    if (!label) {
      // ADD_FAILURE with a plain return is used because the ASSERT macros return nothing and this
      // lambda must give a double.
      ADD_FAILURE() << "no " << line << " line";
      return 0.0;
    }
    const double fromTop = label->firstBaselineOffsetFromTop();
    // The baseline is measured from the top, but y grows downwards only in a flipped view. For a
    // label 16 high with its baseline 12 from the top, y is 12 when flipped and 4 when not. The
    // next line turns it into window coordinates, so that labels in different cards can be
    // compared.
    const double y = label->isFlipped() ? fromTop : label->bounds().size.height - fromTop;
    return label->convertPointTo({0, y}, nullptr).y;
  };
  auto shared = [&](const char* when) {
    SCOPED_TRACE(when);
    controller->window().contentView()->layoutSubtreeIfNeeded();
    for (const char* line : {"name", "status"}) {
      SCOPED_TRACE(line);
      const double first = baseline(InstallStep::app, line);
      // Frames stand on whole points: a line's own ascent may leave its
      // baseline a fraction of one apart, never more.
      for (InstallStep step : kAllSteps) EXPECT_NEAR(baseline(step, line), first, 0.5);
    }
    // Heights must match exactly, unlike the baselines: a card with the taller font may not grow
    // past its neighbours.
    const double height = card(InstallStep::app).frame().size.height;
    for (InstallStep step : kAllSteps) EXPECT_DOUBLE_EQ(card(step).frame().size.height, height);
  };
  for (const bool zh : {false, true}) {
    SCOPED_TRACE(zh ? "zh" : "en");
    ASSERT_TRUE(files::removeTree(paths.appDir()).ok());
    open(zh);
    EXPECT_EQ(card(InstallStep::extensions).name(), zh ? "扩展" : "Extension");
    shared("fresh");
    click("primary");
    settle();
    ASSERT_NE(card(InstallStep::app).status().find("/glimmerpod"), std::string::npos);
    shared("all set");
  }
}

TEST_F(InstallerWindowTest, ProgressAndSpinnersFollowEachStep) {
  open(false, /*holdResults=*/true);
  click("primary");
  // The bar shows this starting value between the click and the first step's news, which then sets
  // it to 0.
  EXPECT_DOUBLE_EQ(progress().value(), InstallerWindowController::kFirstProgress);
  settle();  // the whole install runs; its news waits in the held queue
  ASSERT_EQ(held.size(), 4u) << "one call per step, then the results";

  // A finished step keeps its running state until the results arrive with the last call, so the
  // running cards add up from left to right. The bar counts the steps before the current one: at
  // the third step two are done and it stands at 2/3.
  const std::vector<std::vector<S>> during = {
      {S::running, S::idle, S::idle}, {S::running, S::running, S::idle}, {S::running, S::running, S::running}};
  const double values[] = {0.0, 1.0 / 3, 2.0 / 3};
  for (size_t i = 0; i < during.size(); ++i) {
    SCOPED_TRACE(i);
    // Releases exactly one piece of news; settle() then lets the window act on it before the
    // checks.
    held.runNext();
    settle();
    EXPECT_EQ(states(), during[i]);
    EXPECT_EQ(card(kAllSteps[i]).status(), "Working");
    EXPECT_DOUBLE_EQ(progress().value(), values[i]);
    auto spinner = card(kAllSteps[i]).layer()->findLayer("spinner");
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(spinner->hidden);
    EXPECT_TRUE(spinner->animation(BadgeBox::kSpinKey)) << "turns while the step runs";
  }
  // The fourth call carries the results. Only now do the cards leave the running state, and the
  // bar reaches 1 as it is hidden.
  held.runNext();
  settle();
  EXPECT_DOUBLE_EQ(progress().value(), 1);
  EXPECT_FALSE(shown("progress"));
  EXPECT_EQ(states(), (std::vector<S>{S::ok, S::ok, S::skipped}));
  EXPECT_EQ(card(InstallStep::extensions).status(), "Skipped");
  auto spinner = card(InstallStep::app).layer()->findLayer("spinner");
  EXPECT_TRUE(spinner->hidden);
  EXPECT_FALSE(spinner->animation(BadgeBox::kSpinKey));
  EXPECT_EQ(text("headline"), "All set") << "a skipped step is a success";
}

TEST_F(InstallerWindowTest, ASettingsFileThatCannotBeKeptIsShownWithItsReasonAndLeftAlone) {
  // The number has 30 digits, while the largest unsigned 64-bit integer has 20, so rewriting the
  // file could not keep it exactly.
  const std::string broken = "{\"hooks\": {}, \"n\": 123456789012345678901234567890}";
  writeText(home(".claude/settings.json"), broken);
  open();
  click("primary");
  settle();

  // A failed step does not stop the later ones: the extension step still ran and was skipped for
  // want of an editor.
  EXPECT_EQ(states(), (std::vector<S>{S::ok, S::failed, S::skipped}));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"~/.local/share/glimmerpod", "Failed", "Skipped"}));
  EXPECT_EQ(text("headline"), "Install incomplete");
  const std::string reason = text("subhead");
  EXPECT_EQ(reason, "~/.claude/settings.json is not valid JSON (a whole number is too long to keep exactly) — left "
                    "unchanged; fix or move it, then try again");
  EXPECT_EQ(view("subhead").toolTip(), reason) << "the whole reason, however the subhead cuts it";
  EXPECT_EQ(primary().title(), "Try again");
  EXPECT_EQ(primary().fill(), icolor::kWorking);
  EXPECT_EQ(readText(home(".claude/settings.json")), broken);
  // The hook script is in place although the wiring failed, so a retry has only the settings file
  // left to get past.
  EXPECT_TRUE(present(home(".claude/hooks/glimmerpod-status.sh")));

  // Trying again starts every card afresh, and a mended file then wires.
  writeText(home(".claude/settings.json"), "{}");
  click("primary");
  // Checked before settle(): the click resets the states at once, but the old status lines stay
  // until the new run reports.
  EXPECT_EQ(states(), (std::vector<S>{S::idle, S::idle, S::idle}));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"~/.local/share/glimmerpod", "Failed", "Skipped"})) << "status lines wait";
  settle();
  EXPECT_EQ(text("headline"), "All set");
  EXPECT_EQ(card(InstallStep::hooks).state(), S::ok);
}

TEST_F(InstallerWindowTest, FailuresAreShownInChineseToo) {
  // Both the program and the hooks are taken from the payload, so two steps fail and the subhead
  // has to choose one reason.
  ASSERT_TRUE(files::remove(payload.program()).ok());
  ASSERT_TRUE(files::removeTree(payload.hooks()).ok());
  open(/*zh=*/true);
  click("primary");
  settle();
  EXPECT_EQ(text("headline"), "安装未完成");
  EXPECT_EQ(text("subhead"), "安装包损坏：找不到内嵌的 Glimmerpod 程序") << "the first failure only";
  EXPECT_EQ(statuses(), (std::vector<std::string>{"失败", "失败", "已跳过"}));
  EXPECT_EQ(primary().title(), "重试");
}

TEST_F(InstallerWindowTest, UninstallAsksFirstThenRemovesEverything) {
  ASSERT_TRUE(files::makeDirs(home(".vscode")).ok());
  // The window's own core must not exist yet; the install below uses a separate one that is gone
  // before open() reads the disk.
  ASSERT_TRUE(core == nullptr);
  {
    InstallerCore first(paths, Payload::fromPrefix(payload.prefix), lang, quitter);
    first.install();
  }
  ASSERT_TRUE(files::makeDirs(home(".claude/glimmerpod/icons")).ok());
  open();
  ASSERT_TRUE(shown("uninstall"));

  // The answer is queued before the click, because the alert is raised and answered while the
  // click is handled.
  user.willPressAlertButton("Cancel");
  click("uninstall");
  ASSERT_EQ(user.alerts.size(), 1u);
  EXPECT_EQ(user.alerts[0].style, "warning");
  EXPECT_EQ(user.alerts[0].message, "Uninstall Glimmerpod?");
  EXPECT_EQ(user.alerts[0].buttons, (std::vector<std::string>{"Uninstall", "Cancel"}));
  EXPECT_EQ(text("headline"), "Glimmerpod") << "cancelling changes nothing";
  EXPECT_TRUE(present(paths.appDir()));

  user.willPressAlertButton("Uninstall");
  click("uninstall");
  settle();
  EXPECT_EQ(text("headline"), "Uninstalled");
  EXPECT_EQ(text("subhead"), "Removed: App, hook & state files, settings.json wiring, editor extension");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"Removed", "Removed", "Removed"}));
  EXPECT_FALSE(shown("uninstall"));
  EXPECT_EQ(primary().title(), "Reinstall");
  EXPECT_FALSE(present(paths.appDir()));
  EXPECT_FALSE(present(home(".claude/glimmerpod")));
  EXPECT_FALSE(present(home(".vscode/extensions"))) << "the install made it; empty again, it goes";
  // The test made this folder before the install, so it must outlive the uninstall, unlike the
  // extensions folder inside it.
  EXPECT_TRUE(present(home(".vscode")));

  // "Reinstall" installs again.
  click("primary");
  settle();
  EXPECT_EQ(text("headline"), "All set");
  EXPECT_TRUE(present(paths.appDir()));
}

TEST_F(InstallerWindowTest, AnUninstallThatLeavesSomethingSaysWhat) {
  writeText(paths.installedProgram(), "#!/bin/sh\n");
  writeText(home(".claude/glimmerpod/icons/a.png"), "png");
  // The icon inside the locked folder cannot be deleted, which forces a partial uninstall. The
  // lock has to last until the checks are done.
  testing::Unchangeable locked(home(".claude/glimmerpod/icons"));
  if (!locked.active()) GTEST_SKIP() << "cannot make a folder unchangeable here";
  open(/*zh=*/true);
  // Picks the button by position, since its title depends on the language; the first one confirms,
  // as the English test shows.
  user.willPressAlertButton(0);
  click("uninstall");
  settle();
  EXPECT_EQ(text("headline"), "卸载未完成");
  EXPECT_EQ(text("subhead").rfind("未能移除：", 0), 0u) << text("subhead");
  EXPECT_TRUE(shown("uninstall")) << "the link stays for another try";
  EXPECT_EQ(primary().title(), "重新安装");
}

TEST_F(InstallerWindowTest, ClosingTheWindowQuitsAndDropsTheNewsOfAnInstallUnderWay) {
  open(false, /*holdResults=*/true);
  struct Quitting : ApplicationDelegate {
    bool applicationShouldTerminateAfterLastWindowClosed(Application&) override { return true; }
  } delegate;
  app.setDelegate(&delegate);
  click("primary");
  settle();  // the steps ran; their news waits
  controller->window().performClose();
  EXPECT_TRUE(app.isTerminated());
  // The controller is destroyed while four calls still wait. Running them afterwards shows that
  // none needs the window to be alive.
  controller.reset();
  int dropped = 0;
  while (held.runNext()) ++dropped;  // news for a window that is gone does nothing
  EXPECT_EQ(dropped, 4);
  EXPECT_TRUE(present(paths.appDir()));
  // The delegate is a local of this test and the app belongs to the fixture, so the app must let
  // go of it before it goes out of scope.
  app.setDelegate(nullptr);
}

}  // namespace
}  // namespace gp::installer
