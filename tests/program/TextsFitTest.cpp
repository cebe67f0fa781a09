// Every text a user must read shows whole, in both languages and at scale 1
// and 2: the main window on each tab at its usual and narrowest width (the
// Stats tab in every range and mode), the Settings page at several widths
// and in its other states, the popover over sessions and over none, the
// toasts, the list's menus and icon picker. A text counts as cut when it is
// ellipsised, runs past its layer's width, needs more height than its layer
// has or lies under something drawn after it. Only texts that give way by
// design may be cut: session and task titles, folder names and paths.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/attention/HotKeyRecorderView.h"
#include "app/attention/ToastManager.h"
#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/RingStylesCard.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/settingswindow/SettingsRow.h"
#include "app/settingswindow/SettingsSectionBar.h"
#include "app/settingswindow/StatusColorsCard.h"
#include "app/shell/AppShell.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/HeaderCell.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/SessionListView.h"
#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/TextFit.h"
#include "platform/simulated/SimulatedAccessibility.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ScriptedUser.h"
#include "tests/support/TempDir.h"
#include "tools/MainWindowScene.h"
#include "tools/SampleSessions.h"

namespace gp::test {
namespace {

// Where a cut is the design: the text gives way to the room the row has.
const std::vector<std::string> kMayCut = {
    "card/title",      // a session row's title
    "taskCard/title",  // a task's title in the Stats tab's list
    "projectRow/name", "projectRow/path",  // a folder of any length in the Recent tab
    "hiddenSessions/hiddenFolder",         // and in the Settings tab's hidden folders
};

bool mayCut(const CutText& cut) {
  for (const std::string& name : kMayCut) {
    const std::string tail = "/" + name;
    if (cut.path == name || (cut.path.size() >= tail.size() && cut.path.compare(cut.path.size() - tail.size(), tail.size(), tail) == 0))
      return true;
  }
  return false;
}

struct Look {
  prefs::Language language;
  double scale;
};

std::string lookName(const ::testing::TestParamInfo<Look>& info) {
  return std::string(info.param.language == prefs::Language::zh ? "zh" : "en") + "_scale" +
         std::to_string(static_cast<int>(info.param.scale));
}

class TextsFit : public ::testing::TestWithParam<Look> {
 protected:
  TextsFit() {
    ScreenInfo screen = server.screens().front();
    screen.scaleFactor = GetParam().scale;
    server.setScreens({screen});
    loop.setWallTime(mainscene::kNow);
    mainscene::writeHistory(data.path());
    mainscene::writeLog(data.path() + "/events.jsonl");
    settings.setLanguage(GetParam().language);
    rows = sample::sessions(8, loop.wallNow());
    for (SessionRow& row : rows) row.cwd = "/home/ada/code/" + row.folder;
    usage.sessionPct = 35;
    usage.weekPct = 62;
    usage.weekResetsAt = mainscene::kNow + 2.5 * 86'400;
  }

  // Every cut text of the window's views that is not cut by design, one a line.
  static std::string cutTexts(const Window& window) {
    std::string out;
    if (!window.contentView()) return out;
    const View* root = window.contentView();
    while (root->superview()) root = root->superview();
    for (const CutText& cut : findCutTexts(*root->layer()))
      if (!mayCut(cut)) out += "\n  " + cut.describe();
    return out;
  }
  static void expectNoneCut(const Window& window) {
    const std::string cut = cutTexts(window);
    EXPECT_TRUE(cut.empty()) << "cut texts:" << cut;
  }

  TempDir data;
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, data.path(), [] { return std::vector<std::string>{"en-US"}; }};
  AppSettings::ScopedShared shared{settings};
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  WidgetContext ctx{settings, loop.wallClock(), app};
  ListModel model{settings, loop.wallClock()};
  std::vector<SessionRow> rows;
  UsageSnapshot usage;
};

TEST_P(TextsFit, NoTextOfTheMainWindowIsCutOnAnyTab) {
  ProjectHistory history(data.path(), data.path() + "/no-claude.json", loop.wallClock());
  EventsLog log;
  SettingsDeepLink deepLink;
  MainWindowPanes panes;
  StatsPane* statsPane = nullptr;
  panes.stats = [&](const PaneLinks&) {
    auto pane = std::make_shared<StatsPane>(ctx, log, data.path() + "/events.jsonl", Calendar("UTC0"));
    statsPane = pane.get();
    return pane;
  };
  panes.settings = [&](const PaneLinks&) {
    auto pane = std::make_shared<SettingsPane>(ctx, SettingsPaneServices{app, deepLink});
    for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, defaultCombo(action));
    return pane;
  };
  MainWindowController main({ctx, app, model, history, panes, Calendar("UTC0"), "/home/ada"});
  main.reload(rows, usage);
  main.showWindow();
  loop.runUntilIdle();
  // At its usual width and at the narrowest the user can make it.
  for (double width : {MainWindowController::kWidth, MainWindowController::kMinWidth}) {
    Rect frame = main.window()->frame();
    frame.size.width = width;
    main.window()->setFrame(frame);
    for (MainTab tab : {MainTab::sessions, MainTab::stats, MainTab::recent, MainTab::settings}) {
      SCOPED_TRACE("width " + std::to_string(width) + ", tab " + std::to_string(static_cast<int>(tab)));
      main.reload(rows, usage);
      main.showTab(tab);
      loop.advance(1);
      loop.runUntilIdle();
      expectNoneCut(*main.window());
    }
  }
  // The Stats tab over each range, its list in each mode.
  main.showTab(MainTab::stats);
  loop.runUntilIdle();
  StatsPane* stats = statsPane;
  ASSERT_NE(stats, nullptr);
  for (TimeRange range : {TimeRange::today, TimeRange::week, TimeRange::month, TimeRange::all}) {
    for (StatsPane::Mode mode :
         {StatsPane::Mode::day, StatsPane::Mode::project, StatsPane::Mode::model, StatsPane::Mode::task}) {
      SCOPED_TRACE("stats range " + std::to_string(static_cast<int>(range)) + " mode " +
                   std::to_string(static_cast<int>(mode)));
      stats->selectRange(range);
      stats->selectMode(mode);
      loop.advance(1);
      loop.runUntilIdle();
      expectNoneCut(*main.window());
    }
  }
}

// The Settings page at the width of a wide window too: a card that grows
// with the room must still fit its texts.
TEST_P(TextsFit, NoTextOfTheSettingsPageIsCutAtAnyWidth) {
  SettingsDeepLink deepLink;
  for (double width : {MainWindowController::kMinWidth, MainWindowController::kWidth, 560.0, 720.0}) {
    SCOPED_TRACE("width " + std::to_string(width));
    auto pane = std::make_shared<SettingsPane>(ctx, SettingsPaneServices{app, deepLink});
    for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, defaultCombo(action));
    // As tall as the page, so every card shows and none is clipped by the scroll.
    const double height = SettingsSectionBar::kHeight + pane->page().contentHeight(width);
    Window window(app, Rect::make(0, 0, width, height), windowstyle::kBorderless);
    window.setContentView(pane);
    window.makeKeyAndOrderFront();
    pane->paneDidAppear();
    loop.runUntilIdle();
    expectNoneCut(window);
    pane->paneDidDisappear();
    window.close();
  }
}

// The page in its other states: the other theme, highlights off, the
// caption folded, every status's style listed, the custom colours open and
// editing, hidden folders listed, the permission granted, a recorder
// listening for keys.
TEST_P(TextsFit, NoTextOfTheSettingsPageIsCutInItsOtherStates) {
  auto desktop = std::make_shared<SimulatedDesktop>(&loop.mediaClock());
  DesktopServices services = makeSimulatedServices(desktop, loop);
  SettingsDeepLink deepLink;
  struct State {
    const char* name;
    std::function<void()> before;
    std::function<void(SettingsPane&)> after;
  };
  const std::vector<State> states{
      {"clay", [&] { settings.applyTheme("clay"); }, {}},
      {"highlights off, caption folded",
       [&] {
         settings.setHighlightsEnabled(false);
         settings.setCaptionStyle(AppSettings::CaptionStyle::hidden);
       },
       {}},
      {"styles listed, custom colours editing, folders hidden, trusted",
       [&] {
         settings.setHiddenCwds({"/home/ada/code/website", "/srv/archive/a-folder-with-a-rather-long-name-indeed"});
         desktop->setTrusted(true);
       },
       [](SettingsPane& pane) {
         static_cast<RingStylesCard&>(*pane.slot(SettingsSlot::ringStyles).card()).toggleExpand();
         pane.statusColorsCard().customHeaderClicked();
         pane.statusColorsCard().chipClicked(SessionStatus::needs);
       }},
      {"recording",
       {},
       [](SettingsPane& pane) {
         for (HotKeyAction action : allHotKeyActions) {
           auto* row = dynamic_cast<SettingsRow*>(pane.viewWithIdentifier("hotkey." + std::to_string(rawValue(action))));
           if (row) row->control<HotKeyRecorderView>().toggleRecording();
         }
       }},
  };
  for (const State& state : states) {
    if (state.before) state.before();
    for (double width : {MainWindowController::kMinWidth, MainWindowController::kWidth}) {
      SCOPED_TRACE(std::string(state.name) + ", width " + std::to_string(width));
      auto pane = std::make_shared<SettingsPane>(
          ctx, SettingsPaneServices{app, deepLink, nullptr, services.accessibility.get(), services.workspace.get()});
      for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, defaultCombo(action));
      Window window(app, Rect::make(0, 0, width, 700), windowstyle::kBorderless);
      window.setContentView(pane);
      window.makeKeyAndOrderFront();
      pane->paneDidAppear();
      loop.runUntilIdle();
      if (state.after) state.after(*pane);
      loop.advance(1);
      window.setFrame(Rect::make(0, 0, width, SettingsSectionBar::kHeight + pane->page().contentHeight(width)));
      loop.runUntilIdle();
      expectNoneCut(window);
      pane->paneDidDisappear();
      window.close();
    }
  }
}

TEST_P(TextsFit, NoTextOfThePopoverIsCut) {
  SimulatedAccessibility accessibility(std::make_shared<SimulatedDesktop>(&loop.mediaClock()), loop);
  struct NoActions final : ShellActions {
    void focus(const SessionRow&) override {}
    std::optional<std::string> openProject(const std::string&) override { return std::nullopt; }
    bool isFullscreenSpace(std::uint32_t) const override { return false; }
    void switchToSpace(std::uint32_t) override {}
  } actions;
  WindowRouting::Core core;
  core.rows = [this] { return rows; };
  core.usage = [this] { return std::optional<UsageSnapshot>(usage); };
  AppShell shell({app, ctx, loop.wallClock(), model, accessibility, actions, "", core, {}, Calendar("UTC0")});
  shell.install();
  // Over sessions in every status, then over none (the empty list's words).
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "no sessions" : "sessions");
    if (empty) rows.clear();
    model.update(rows);
    shell.published(rows);
    shell.renderRows(rows, usage);
    loop.runUntilIdle();
    if (!shell.popover().isShown()) shell.togglePopover();
    loop.advance(1);
    loop.runUntilIdle();
    Window* popover = shell.popover().popover().window();
    ASSERT_NE(popover, nullptr);
    expectNoneCut(*popover);
  }
}

TEST_P(TextsFit, NoTextOfAToastIsCut) {
  ToastManager toasts({app, ctx, {}, {}, nullptr});
  using K = BadgeMode::Kind;
  const bool zh = GetParam().language == prefs::Language::zh;
  toasts.show({"glimmerpod", zh ? "修好提示框的计时" : "Fix the toast timer", BadgeMode::of(K::vscode),
               SessionStatus::needs, "tty:pts1:/w/glimmerpod#101"},
              {});
  toasts.show({"atlas", zh ? "检查迁移脚本" : "Review the migration script",
               BadgeMode::of(K::custom, "🚀"), SessionStatus::needs, "tty:pts2:/w/atlas#102"},
              {});
  toasts.check("tty:pts2:/w/atlas#102");
  toasts.show({"notes", zh ? "写发布说明" : "Write the release notes", BadgeMode::of(K::terminal),
               SessionStatus::done, "tty:pts3:/w/notes#103"},
              {});
  loop.advance(1);
  ASSERT_EQ(toasts.toasts().size(), 3u);
  for (const auto& toast : toasts.toasts()) expectNoneCut(*toast->panel);
}

// The session list's menus (a project's, its icon's) and the icon picker.
TEST_P(TextsFit, NoTextOfTheListsMenusOrIconPickerIsCut) {
  ScriptedUser user;
  app.setUser(&user);
  Presenter presenter(app);
  model.update(rows);
  auto list = std::make_shared<SessionListView>(ctx, model);
  Window window(app, Rect::make(60, 380, settings.popoverWidth(), 470), windowstyle::kBorderless);
  window.setContentView(list);
  window.makeKeyAndOrderFront();
  list->reload(rows);
  loop.runUntilIdle();
  int header = -1;
  for (std::size_t i = 0; i < list->items().size() && header < 0; ++i)
    if (list->items()[i].header() && list->items()[i].header()->kind.projectCwd()) header = static_cast<int>(i);
  ASSERT_GE(header, 0);
  auto* headerCell = dynamic_cast<HeaderCell*>(list->tableView().viewAtRow(header, false));
  ASSERT_NE(headerCell, nullptr);
  auto onScreen = [&](View& v, Point p) { return window.convertPointToScreen(v.convertPointTo(p, nullptr)); };
  const Rect headerRow = list->tableView().rectOfRow(header);
  const Point headerPoint = onScreen(list->tableView(), headerRow.center());
  const Point badge = onScreen(headerCell->iconAnchor(), headerCell->iconAnchor().bounds().center());
  for (const Point at : {headerPoint, badge}) {
    presenter.click(at, MouseButton::Right);
    loop.advance(1);
    MenuWindow* menu = app.openMenuWindow();
    ASSERT_NE(menu, nullptr);
    expectNoneCut(*menu);
    app.dismissMenu();
    loop.runUntilIdle();
  }
  user.willChooseMenuItem(GetParam().language == prefs::Language::zh ? "编辑图标…" : "Edit Icon…");
  presenter.click(badge, MouseButton::Right);
  loop.advance(1);
  Panel* picker = list->iconPicker().activePanel();
  ASSERT_NE(picker, nullptr);
  expectNoneCut(*picker);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, TextsFit,
                         ::testing::Values(Look{prefs::Language::en, 1}, Look{prefs::Language::en, 2},
                                           Look{prefs::Language::zh, 1}, Look{prefs::Language::zh, 2}),
                         lookName);

}  // namespace
}  // namespace gp::test
