// The popover's content: its column (header, list area, hidden-projects bar,
// footer), the size it asks for, the permission warning, hiding projects and
// the resize grip.
#include "app/shell/MenuPopover.h"

#include <gtest/gtest.h>

#include "app/widgets/HeaderStatsView.h"
#include "tests/shell/ShellFixture.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::shelltest {
namespace {

using test::frameIn;
using test::texts;
using test::viewNamed;

// Opens the popover through the shell, then reads the laid-out views, the window's frame and the
// stored settings. open() makes a shell when there is none, toggles the popover and lets the
// layout settle; part() and frameOf() then find views by name under the content's root. Settings
// and screens belong to the fixture and outlive a shell, so the table tests drop the shell, change
// them and open again. After a change to an open popover, settle before reading frames or texts.
class MenuPopoverTest : public ShellFixture {
 protected:
  void open() {
    if (!shell) makeShell();
    shell->togglePopover();
    settle();
    ASSERT_TRUE(shell->isPopoverShown());
  }
  View& root() const { return content().view(); }
  View& part(std::string_view name) const {
    View* v = viewNamed(root(), name);
    EXPECT_TRUE(v) << name;
    // An unknown name fails the test but hands back the root, so the caller's reference stays
    // valid and the later checks still run.
    return v ? *v : root();
  }
  // Measured from the root's top left, unlike part(name).frame(), which is relative to the parent
  // and serves for the footer's buttons.
  Rect frameOf(std::string_view name) const { return frameIn(part(name), root()); }
  double headerHeight() const { return part("header").intrinsicContentSize().height; }
  Size windowSize() const { return popoverWindow()->frame().size; }
};

TEST_F(MenuPopoverTest, TheColumnFillsTheSizeItAsksFor) {
  open();
  const double header = headerHeight();
  EXPECT_EQ(windowSize(), (Size{384, header + 64 + 460}));
  const Size s = windowSize();
  // Flipped frames, top down.
  EXPECT_EQ(frameOf("header"), Rect::make(18, 12, 384 - 36, header));
  EXPECT_EQ(frameOf("footer"), Rect::make(10, s.height - 8 - 30, 384 - 20, 30));
  // The list takes what the other parts leave: of header + 524, header + 20 lie above it and 48
  // below, so it is 456 high.
  EXPECT_EQ(frameOf("list"), Rect::make(0, 12 + header + 8, 384, s.height - 8 - 30 - 6 - 4 - (12 + header + 8)));
  EXPECT_EQ(frameOf("grip"), Rect::make(384 - 18, s.height - 18, 16, 16));
  // Four buttons share the footer; the warning button is away while trusted.
  EXPECT_TRUE(part("warn").isHidden());
  // 364 is the footer's width, 10 in from each side; less three gaps of 4 it gives 88 a button, so
  // the last one starts at 276.
  const double each = (364 - 3 * 4) / 4.0;
  EXPECT_EQ(part("home").frame(), Rect::make(0, 0, each, 30));
  EXPECT_EQ(part("settings").frame(), Rect::make(3 * (each + 4), 0, each, 30));
  EXPECT_EQ(part("stats").toolTip(), "Stats (tasks / decisions)");
}

TEST_F(MenuPopoverTest, WidthAndListCapComeFromTheSettingsAndTheScreenLimitsTheHeight) {
  struct Case {
    const char* what;
    double width, cap, screenHeight;
    double expectedWidth, expectedHeight;  // header height added to the latter
  } cases[] = {
      {"the defaults", 384, 460, 900, 384, 64 + 460},
      {"wider and longer", 600, 700, 2000, 600, 64 + 700},
      {"a short screen: its height less the status bar and 12", 500, 760, 800, 500, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropped before the screen changes, so open() builds a shell that starts from this case's
    // screen and settings.
    shell.reset();
    ScreenInfo info = server.screens().front();
    info.frame.height = c.screenHeight;
    info.visibleFrame.height = c.screenHeight - 24;
    server.setScreens({info});
    settings.setPopoverWidth(c.width);
    settings.setPopoverListCap(c.cap);
    open();
    // -1 picks the screen's limit: 800 - 24 - 12 = 764, less than a cap of 760 plus the header and
    // 64 would ask for.
    const double height = c.expectedHeight < 0 ? c.screenHeight - 24 - 12 : headerHeight() + c.expectedHeight;
    EXPECT_EQ(content().preferredContentSize(), (Size{c.expectedWidth, height}));
    EXPECT_EQ(windowSize(), (Size{c.expectedWidth, height}));
  }
}

TEST_F(MenuPopoverTest, TheWarningButtonShowsWhileJumpingLacksThePermission) {
  open();
  EXPECT_TRUE(part("warn").isHidden());
  desktop->setTrusted(false);
  EXPECT_TRUE(part("warn").isHidden()) << "until the next reload";
  // The permission takes effect on the button during a reload, not when it changes; rendering the
  // rows starts one.
  shell->renderRows(rows, usage);
  settle();
  ASSERT_FALSE(part("warn").isHidden());
  EXPECT_EQ(part("warn").frame(), Rect::make(0, 0, 38, 30));
  // The warning button and its gap take 42 first; 364 - 42 - 12 = 310 leaves 77.5 for each of the
  // other four.
  const double each = (364 - 38 - 4 - 3 * 4) / 4.0;
  EXPECT_EQ(part("home").frame(), Rect::make(42, 0, each, 30));
  EXPECT_EQ(part("warn").toolTip(), "Enable jump permission (Accessibility)");
  presenter.click(part("warn").convertRectToScreen(part("warn").bounds()).center());
  settle();
  EXPECT_EQ(prompts, 1);
  EXPECT_FALSE(shell->isPopoverShown()) << "closed before the prompt";
}

TEST_F(MenuPopoverTest, HidingAProjectShowsTheUndoBarWithTheHintOnlyTheFirstTime) {
  open();
  const double height = windowSize().height;
  content().listView().onHide("/src/web", "web");
  settle();
  EXPECT_EQ(settings.hiddenCwds(), std::set<std::string>{"/src/web"});
  EXPECT_TRUE(settings.hasSeenHideOnboarding());
  EXPECT_EQ(texts(*part("hiddenBar").layer()),
            (std::vector<std::string>{"Hidden \"web\" · Restore in Settings › Hidden", "Undo"}));
  EXPECT_EQ(windowSize().height, height + 40) << "the popover grows by the bar";
  EXPECT_EQ(frameOf("hiddenBar").maxY(), windowSize().height - 8 - 30 - 6);
  EXPECT_EQ(frameOf("list").maxY(), frameOf("hiddenBar").minY() - 4);

  content().listView().onHide("/src/api", "api");
  settle();
  EXPECT_EQ(texts(*part("hiddenBar").layer()), (std::vector<std::string>{"Hidden \"api\"", "Undo"}));
  // The offer ends; after the refresh that hiding starts, the count shows
  // with "Restore", which leads to Settings.
  shell->renderRows(rows, usage);
  // Six seconds outlast the undo offer, and both hidden folders are counted by then.
  loop.advance(6);
  settle();
  EXPECT_EQ(texts(*part("hiddenBar").layer()), (std::vector<std::string>{"2 hidden", "Restore"}));
  makeShell(true);
  open();
  const View& bar = part("hiddenBar");
  // Half the width less 20 to the right of the centre is 20 in from the bar's right end, where
  // "Restore" stands.
  presenter.click(bar.convertRectToScreen(bar.bounds()).center() + Point{bar.bounds().size.width / 2 - 20, 0});
  settle();
  ASSERT_EQ(mainWindows.size(), 1u);
  EXPECT_EQ(mainWindows[0]->tab, MainTab::settings);
}

TEST_F(MenuPopoverTest, TheGripResizesWithinTheRangesAndTheSettingsKeepIt) {
  struct Case {
    const char* what;
    double width, cap;
    Point by;  // screen points: right and up are positive
    // Values after the limits apply: 600 + 100 = 700 is cut to 680, and 460 - 600 = -140 is raised
    // to 140. A drag down has a negative y and lengthens the list.
    double newWidth, newCap;
  } cases[] = {
      {"100 right from 600 stops at 680", 600, 460, {100, 0}, 680, 460},
      {"50 left from 400 stops at 384", 400, 460, {-50, 0}, 384, 460},
      {"40 down from a cap of 460", 384, 460, {0, -40}, 384, 500},
      {"far up stops at a cap of 140", 384, 460, {0, 600}, 384, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.reset();
    settings.setPopoverWidth(c.width);
    settings.setPopoverListCap(c.cap);
    open();
    const double height = windowSize().height;
    const View& grip = part("grip");
    const Point from = grip.convertRectToScreen(grip.bounds()).center();
    presenter.drag(from, from + c.by, 4);
    loop.advance(1.0 / 60);
    EXPECT_EQ(settings.popoverWidth(), c.newWidth);
    EXPECT_EQ(settings.popoverListCap(), c.newCap);
    EXPECT_EQ(windowSize(), (Size{c.newWidth, height + c.newCap - c.cap}));
    EXPECT_EQ(popoverWindow()->frame().maxY(), 876) << "the top edge stays under the band";
    // A new content (after a theme change) starts at the stored width.
    shell->rebuildUIWholesale();
    EXPECT_EQ(content().popoverWidth(), c.newWidth);
  }
}

TEST_F(MenuPopoverTest, ARefreshOfWhatItShowsAlreadyLeavesTheOpenPopoverAlone) {
  open();
  std::vector<SessionRow> shown{row("pts1", "needs", 11), row("pts2", "idle", 12)};
  const uint32_t number = popoverWindow()->windowNumber();
  // Tells whether a reload asked the server to draw the window. Settling before the count keeps
  // earlier pending draws out of it; settling afterwards lets this reload's own draws arrive.
  auto refreshDraws = [&] {
    settle();
    const int before = server.displayRequests(number);
    content().reload(shown, std::nullopt);
    settle();
    return server.displayRequests(number) > before;
  };
  // Replaces what open() showed with these two rows; the result is not checked, since this first
  // change may draw.
  refreshDraws();
  EXPECT_FALSE(refreshDraws()) << "the same rows again";
  EXPECT_FALSE(refreshDraws()) << "and once more";
  shown[1].status = SessionStatus::working;
  EXPECT_TRUE(refreshDraws()) << "a session's new status";
  EXPECT_FALSE(refreshDraws()) << "the same after that";
}

}  // namespace
}  // namespace gp::shelltest
