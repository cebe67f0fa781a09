// The shell's windows as the program's entry wires them: the popover's
// session list and the main window's open one emoji picker between them
// (one open at a time, the recent emoji the same from either), and what a
// list or the Settings tab's hot-key recorder refuses sounds the desktop's
// alert.
#include "app/program/ShellWiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/program/MainWindowWiring.h"
#include "app/program/SessionListWiring.h"
#include "app/program/SettingsPaneWiring.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/shell/EmojiCell.h"
#include "app/shell/EmojiGridView.h"
#include "app/shell/EmojiIconPicker.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/HeaderCell.h"
#include "platform/foundation/Files.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Panel.h"
#include "tests/core/CoreFakes.h"
#include "tests/shell/MainWindowFixture.h"

namespace gp {
namespace {

class ShellWiringTest : public shelltest::MainWindowFixture {
 protected:
  ShellWiringTest()
      : services(makeSimulatedServices(desktop, loop)), dataPath(dataDir()) {
    published.rows_ = {row("alpha", "needs", 101), row("beta", "working", 102)};
    const SessionListLinks lists = makeSessionListLinks(ctx, services);
    PaneFactory settingsPane = makeSettingsPaneFactory(
        {ctx, app, services, defaults, deepLink, [] { return nullptr; }, {}, "/home/ada"});
    MainWindowWiring mainWiring{ctx, app, history, Calendar("UTC0"), "/home/ada", {}, "", settingsPane, lists};
    const ShellEnvironment env{app,      ctx, loop.wallClock(), accessibility, actions, Calendar("UTC0"),
                               makeMainWindowFactory(std::move(mainWiring)), {},     lists};
    wired = gp::makeShell(ShellLinks{published, requests, dataPath, model}, env);
    wired->install();
    settle();
  }
  ~ShellWiringTest() override { wired.reset(); }

  AppShell& appShell() { return dynamic_cast<AppShell&>(*wired); }
  SessionListView& popoverList() {
    if (!wired->isPopoverShown()) wired->togglePopover();
    wired->renderRows(published.rows_, std::nullopt);
    settle();
    return appShell().popover().controller().listView();
  }
  MainWindowController& mainWindow(MainTab tab) {
    wired->showMainWindow(tab);
    wired->renderRows(published.rows_, std::nullopt);
    settle();
    auto* main = dynamic_cast<MainWindowController*>(appShell().routing().mainWindow());
    EXPECT_NE(main, nullptr);
    return *main;
  }
  SessionListView& mainList() { return mainWindow(MainTab::sessions).listView(); }
  // The badge of the project whose header is `row`, on screen.
  Rect badgeOnScreen(SessionListView& list, int row) {
    auto* header = dynamic_cast<HeaderCell*>(list.tableView().viewAtRow(row, false));
    EXPECT_NE(header, nullptr) << "row " << row << " is no project header";
    if (!header) return {};
    View& badge = header->iconAnchor();
    return badge.convertRectToScreen(badge.bounds());
  }
  // Chooses `title` in the icon menu of the project whose header is `row`.
  void chooseIconItem(SessionListView& list, int row, const std::string& title) {
    const Rect badge = badgeOnScreen(list, row);
    ASSERT_GT(badge.size.width, 0);
    user.willChooseMenuItem(title);
    presenter.click(badge.center(), MouseButton::Right);
    settle();
    ASSERT_FALSE(user.menus.empty());
    ASSERT_EQ(user.menus.back().chosen, title);
  }
  // The emoji the open picker's grid shows first, and a click on it.
  std::string firstShown() {
    for (const auto& v : picker().activeController()->grid().subviews())
      if (auto* cell = dynamic_cast<EmojiCell*>(v.get())) return cell->emoji();
    return "";
  }
  void clickFirstEmoji() {
    for (const auto& v : picker().activeController()->grid().subviews())
      if (auto* cell = dynamic_cast<EmojiCell*>(v.get())) {
        presenter.click(cell->convertRectToScreen(cell->bounds()).center());
        settle();
        return;
      }
    FAIL() << "the picker shows no emoji";
  }
  EmojiPicker& picker() { return popoverList().iconPicker(); }
  bool pickerOpen() { return picker().activePanel() && picker().activePanel()->isVisible(); }

  DesktopServices services;
  SettingsDeepLink deepLink;
  test::FakeSessions published;
  test::CountingRequests requests;
  const std::string dataPath;
  std::unique_ptr<ShellServices> wired;
};

TEST_F(ShellWiringTest, BothListsOpenOnePickerWithTheSameRecentEmoji) {
  SessionListView& fromPopover = popoverList();
  SessionListView& fromMain = mainList();
  ASSERT_EQ(&fromPopover.iconPicker(), &fromMain.iconPicker()) << "one picker for both lists";

  // Rows in either list: 0 alpha, 1 its session, 2 beta, 3 its session.
  chooseIconItem(fromMain, 0, "Edit Icon…");
  ASSERT_TRUE(pickerOpen());
  EXPECT_DOUBLE_EQ(picker().activePanel()->frame().minX(), badgeOnScreen(fromMain, 0).minX());
  // The popover's Edit Icon takes the same picker over for its own project:
  // the one the main window opened closes without a callback.
  chooseIconItem(popoverList(), 2, "Edit Icon…");
  ASSERT_TRUE(pickerOpen());
  EXPECT_DOUBLE_EQ(picker().activePanel()->frame().minX(), badgeOnScreen(popoverList(), 2).minX());
  clickFirstEmoji();
  EXPECT_EQ(settings.customIcon("/work/beta"), CustomIcon::emoji("😀"));
  EXPECT_FALSE(settings.customIcon("/work/alpha")) << "the closed opening picked nothing";
  EXPECT_FALSE(pickerOpen());

  // The main window's list opens it again with that pick among the recent emoji.
  chooseIconItem(mainList(), 0, "Random Emoji");
  const std::optional<CustomIcon> random = settings.customIcon("/work/alpha");
  ASSERT_TRUE(random);
  chooseIconItem(mainList(), 0, "Edit Icon…");
  ASSERT_TRUE(pickerOpen());
  const EmojiGridView& grid = picker().activeController()->grid();
  ASSERT_TRUE(grid.sectionOffsets().contains("Recent"));
  EXPECT_EQ(grid.sectionOffsets().at("Recent"), EmojiGridView::kPad);
  EXPECT_EQ(CustomIcon::emoji(firstShown()), random) << "the random pick leads the recent emoji";
  const std::vector<std::string> recent = settings.recentEmojis();
  EXPECT_EQ(CustomIcon::emoji(recent.front()), random);
  EXPECT_NE(std::find(recent.begin(), recent.end(), "😀"), recent.end()) << "the popover's pick is kept";
  picker().dismiss();
}

TEST_F(ShellWiringTest, APictureThatIsNoImageSoundsTheDesktopsAlert) {
  const std::string notImage = data.file("not-a-picture.png");
  ASSERT_TRUE(files::writeAtomic(notImage, "not a picture").ok());
  struct Case {
    const char* what;
    std::function<SessionListView&()> list;
  };
  const std::vector<Case> cases{{"the popover's list", [this]() -> SessionListView& { return popoverList(); }},
                                {"the main window's list", [this]() -> SessionListView& { return mainList(); }}};
  int expected = 0;
  for (const Case& c : cases) {
    user.willChooseFiles({notImage});
    chooseIconItem(c.list(), 0, "Upload Image…");
    EXPECT_EQ(desktop->beeps(), ++expected) << c.what;
    EXPECT_FALSE(settings.customIcon("/work/alpha")) << c.what;
    // A cancelled panel is no refusal.
    user.willCancelOpenPanel();
    chooseIconItem(c.list(), 0, "Upload Image…");
    EXPECT_EQ(desktop->beeps(), expected) << c.what;
  }
}

TEST_F(ShellWiringTest, AKeyTheHotKeyRecorderRefusesSoundsTheSameAlert) {
  auto& pane = dynamic_cast<SettingsPane&>(mainWindow(MainTab::settings).settingsPane());
  HotKeyRecorderView* recorder = pane.recorder(HotKeyAction::open);
  ASSERT_NE(recorder, nullptr);
  presenter.click(recorder->convertRectToScreen(recorder->bounds()).center());
  settle();
  ASSERT_TRUE(recorder->isRecording());
  presenter.pressKey(45, "n");  // no modifier
  settle();
  EXPECT_EQ(desktop->beeps(), 1);
  presenter.pressKey(45, "n", modifier::kCommand | modifier::kOption);
  settle();
  EXPECT_EQ(desktop->beeps(), 1) << "a combination is taken without a sound";
}

}  // namespace
}  // namespace gp
