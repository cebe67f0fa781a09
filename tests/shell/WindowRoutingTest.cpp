// Routing between the popover and the main window: rows to what shows, the
// popover's callbacks (each closing it first), the main window on a tab, the
// rebuild after a theme or language change, and Quit.
#include "app/shell/WindowRouting.h"

#include <gtest/gtest.h>

#include "app/shell/SessionListView.h"
#include "platform/ui/Event.h"
#include "tests/shell/ShellFixture.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::shelltest {
namespace {

using test::texts;
using test::viewNamed;

class WindowRoutingTest : public ShellFixture {
 protected:
  WindowRoutingTest() {
    rows = {row("pts1", "needs", 101), row("pts2", "working", 102)};
    makeShell(true);
  }
  void openPopover() {
    if (!shell->isPopoverShown()) shell->togglePopover();
    settle();
    ASSERT_TRUE(shell->isPopoverShown());
  }
  void press(std::string_view button) {
    View* v = viewNamed(content().view(), button);
    ASSERT_TRUE(v) << button;
    presenter.click(v->convertRectToScreen(v->bounds()).center());
    settle();
  }
  FakeMainWindow& main() const { return *mainWindows.back(); }
  std::vector<std::string> headerTexts() const { return texts(*viewNamed(content().view(), "header")->layer()); }
};

TEST_F(WindowRoutingTest, RowsGoOnlyToTheWindowsThatShow) {
  UsageSnapshot snapshot;
  snapshot.sessionPct = 42;
  shell->renderRows(rows, snapshot);
  EXPECT_TRUE(mainWindows.empty()) << "no window is made for rows";

  openPopover();
  shell->renderRows(rows, snapshot);
  settle();
  EXPECT_NE(std::find(headerTexts().begin(), headerTexts().end(), "42%"), headerTexts().end());

  shell->showMainWindow(MainTab::sessions);
  ASSERT_EQ(mainWindows.size(), 1u);
  EXPECT_EQ(main().reloads, std::vector<std::size_t>{2}) << "reloaded once before it shows";
  shell->renderRows({rows[0]}, std::nullopt);
  EXPECT_EQ(main().reloads, (std::vector<std::size_t>{2, 1}));
  main().parked = true;
  shell->renderRows(rows, std::nullopt);
  EXPECT_EQ(main().reloads.size(), 2u) << "a parked window is not reloaded";
}

TEST_F(WindowRoutingTest, AFocusedTerminalIsPinnedInTheMainWindowOnceItExists) {
  shell->focusSession(101);
  EXPECT_TRUE(mainWindows.empty()) << "no window is made to pin a row";
  openPopover();
  shell->focusSession(101);  // the popover's list pins it too
  shell->showMainWindow(MainTab::sessions);
  shell->focusSession(102);
  EXPECT_EQ(main().focused, std::vector<std::int32_t>{102});
}

TEST_F(WindowRoutingTest, EveryPopoverButtonClosesThePopoverFirst) {
  desktop->setTrusted(false);
  struct Case {
    const char* button;
    MainTab tab;
  } cases[] = {{"home", MainTab::sessions}, {"stats", MainTab::stats}, {"recent", MainTab::recent},
               {"settings", MainTab::settings}, {"home", MainTab::sessions}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    openPopover();
    press(c.button);
    EXPECT_FALSE(shell->isPopoverShown());
    ASSERT_EQ(mainWindows.size(), 1u) << "one main window, made on first use";
    EXPECT_EQ(main().tab, c.tab);
    EXPECT_TRUE(shell->isMainWindowShown());
    EXPECT_EQ(shell->mainWindowTab(), c.tab);
  }
  EXPECT_TRUE(app.isActive());

  openPopover();
  press("warn");
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_EQ(prompts, 1);

  openPopover();
  content().listView().onJump(rows[1]);
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_EQ(actions.jumps, std::vector<std::string>{rows[1].id()});
}

// The popover embeds the session list: rendered rows show in it, a click on
// a row and Return on a keyboard pin jump (closing the popover first), and
// a fold resizes the content from the list's new layout.
TEST_F(WindowRoutingTest, ThePopoverListsTheSessionsAndJumpsFromAClickOrTheKeys) {
  openPopover();
  SessionListView& list = content().listView();
  EXPECT_EQ(list.items().size(), 4u) << "two projects, one session each";
  shell->renderRows({rows[0]}, std::nullopt);
  settle();
  ASSERT_EQ(list.items().size(), 2u);
  const Rect rowRect = list.tableView().rectOfRow(1);
  presenter.click(list.tableView().convertRectToScreen(rowRect).center());
  settle();
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_EQ(actions.jumps, std::vector<std::string>{rows[0].id()});

  // Down pins the first header, Return jumps to its most pressing session.
  openPopover();
  presenter.pressKey(keycode::kDownArrow, "");
  EXPECT_EQ(content().listView().pinnedHeaderKey(), std::optional<std::string>("/work/pts1"));
  presenter.pressKey(keycode::kReturn, "\r");
  settle();
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_EQ(actions.jumps.size(), 2u);

  // A settings change rebuilds the list, which reports its new layout: the
  // content sizes itself again (here to a smaller list cap).
  openPopover();
  const Size before = content().preferredContentSize();
  settings.setPopoverListCap(300);
  settings.notificationCenter().post(std::string(AppSettings::didChange));
  settle();
  EXPECT_LT(content().preferredContentSize().height, before.height);
}

TEST_F(WindowRoutingTest, TheMainWindowComesBackFromItsParkingOnItsSpaceAndOnAScreen) {
  shell->showMainWindow(MainTab::recent);
  Window* w = main().window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(actions.switches.empty());
  // Parked, on a screen that went away.
  main().parked = true;
  w->setFrameOrigin({5000, 5000});
  EXPECT_TRUE(shell->isMainWindowParked());
  EXPECT_FALSE(shell->isMainWindowShown());
  shell->showMainWindow(MainTab::stats);
  EXPECT_EQ(actions.switches, std::vector<std::uint32_t>{w->windowNumber()});
  EXPECT_FALSE(shell->isMainWindowParked());
  EXPECT_EQ(main().tab, MainTab::stats);
  EXPECT_TRUE(w->frame().intersects(Rect::make(0, 0, 1440, 876))) << "centred on a screen";

  // Its own callbacks reach the actions and the hot-key store.
  main().onJump(rows[0]);
  main().onOpenProject("/work/web");
  EXPECT_EQ(actions.jumps, std::vector<std::string>{rows[0].id()});
  EXPECT_EQ(actions.opened, std::vector<std::string>{"/work/web"});
}

TEST_F(WindowRoutingTest, ARebuildReplacesThePopoverContentAndReopensAShownMainWindowOnSettings) {
  struct Case {
    const char* what;
    bool mainShown, mainParked, popoverOpen;
  } cases[] = {
      {"main window shown, popover open", true, false, true},
      {"main window parked", true, true, false},
      {"no main window", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mainWindows.clear();
    makeShell(true);
    if (c.mainShown) shell->showMainWindow(MainTab::stats);
    if (c.mainParked) main().parked = true;
    if (c.popoverOpen) openPopover();
    MenuPopoverController* before = &content();
    const bool hadMain = !mainWindows.empty();
    const int closes = mainWindowsClosed;

    shell->rebuildUIWholesale();
    settle();
    EXPECT_NE(&content(), before) << "a new content, in the new theme and language";
    EXPECT_EQ(shell->popover().popover().contentViewController(), &content());
    EXPECT_FALSE(shell->isPopoverShown());
    EXPECT_EQ(mainWindowsClosed, closes + (hadMain ? 1 : 0)) << "closed for real, not parked";
    const bool reopened = c.mainShown && !c.mainParked;
    EXPECT_EQ(shell->isMainWindowShown(), reopened);
    EXPECT_EQ(mainWindows.size(), (hadMain ? 1u : 0u) + (reopened ? 1u : 0u));
    if (reopened) {
      EXPECT_EQ(main().tab, MainTab::settings);
    }

    // The new content is wired: its buttons still route.
    openPopover();
    press("recent");
    EXPECT_FALSE(shell->isPopoverShown());
    EXPECT_EQ(shell->mainWindowTab(), MainTab::recent);
  }
}

TEST_F(WindowRoutingTest, CallbacksOfAGoneShellDoNothing) {
  openPopover();
  auto kept = shell->popover().popover().contentViewController();
  auto* content = dynamic_cast<MenuPopoverController*>(kept);
  ASSERT_TRUE(content);
  std::function<void()> openStats = content->onOpenStats;
  shell.reset();
  openStats();
  EXPECT_TRUE(mainWindows.empty());
}

}  // namespace
}  // namespace gp::shelltest
