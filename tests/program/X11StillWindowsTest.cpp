// The shell's windows on a real display ask for no frames while nothing in
// them moves: the main window on its Sessions, Recent and Stats tabs (its
// figures read from a log) and the popover, with no session at work (the
// header's counts pulse while one works), also after the pointer passed over
// them (no hover or tooltip timer keeps one drawing) and after the refresh
// brought the same rows and quotas again. The Settings tab on each section:
// where no preview or status dot shows, no frames either, the refresh's
// included; where one does, only as many as its motion needs, far fewer than
// the clock's 60.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "app/program/MainWindowWiring.h"
#include "app/program/SessionListWiring.h"
#include "app/program/SettingsPaneWiring.h"
#include "app/program/ShellWiring.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/shell/AppShell.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/ProjectHistory.h"
#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "platform/foundation/SystemClock.h"
#include "platform/simulated/SimulatedAccessibility.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/core/CoreFakes.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/program/X11WidgetDesktop.h"
#include "tests/support/NoShellActions.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp {
namespace {

SessionRow row(int n, const std::string& status) {
  SessionRow r;
  r.status = statusOrIdle(status);
  r.folder = "project-" + std::to_string(n % 3);
  r.cwd = "/home/ada/src/" + r.folder;
  r.tty = "pts" + std::to_string(n);
  r.shellPid = 1000 + n;
  r.seq = n;
  r.title = "Keep every comment of the configuration parser in place, session " + std::to_string(n);
  return r;
}

class X11StillWindowsTest : public x11test::X11WidgetDesktop {
 protected:
  void SetUp() override {
    X11WidgetDesktop::SetUp();
    if (HasFatalFailure()) return;
    services = std::make_unique<DesktopServices>(makeSimulatedServices(simulated, loop));
    accessibility = std::make_unique<SimulatedAccessibility>(simulated, loop);
    model = std::make_unique<ListModel>(*settings, wallClock());
    history = std::make_unique<ProjectHistory>(data.path(), data.file("claude.json"), wallClock());
    const SessionListLinks lists = makeSessionListLinks(*ctx, *services);
    PaneFactory settingsPane =
        makeSettingsPaneFactory({*ctx, *app, *services, defaults, deepLink, [] { return nullptr; }, {}, "/home/ada"});
    // The Stats tab reads a log of its own on the main thread.
    std::ifstream fixture(std::string(GP_FIXTURES_DIR) + "/statswindow/events.jsonl", std::ios::binary);
    std::ofstream(logPath, std::ios::binary) << std::string(std::istreambuf_iterator<char>(fixture), {});
    MainWindowWiring mainWiring{*ctx,     *app, *history, Calendar("UTC0"), "/home/ada", [this] { return &eventsLog; },
                                logPath, settingsPane, lists};
    const ShellEnvironment env{*app, *ctx, wallClock(), *accessibility, actions, Calendar("UTC0"),
                               makeMainWindowFactory(std::move(mainWiring)), {}, lists};
    wired = makeShell(ShellLinks{published, requests, dataPath, *model}, env);
    wired->install();
  }
  void TearDown() override {
    wired.reset();
    history.reset();
    model.reset();
    accessibility.reset();
    services.reset();
    X11WidgetDesktop::TearDown();
  }

  // What each refresh hands the shell; the same again when nothing changed.
  // With `quota`, the week's and the session's quotas in the headers, as for
  // a user signed in.
  void show(const std::vector<SessionRow>& rows, bool quota = false) {
    published.rows_ = rows;
    published.usage_.reset();
    if (quota) {
      published.usage_.emplace();
      published.usage_->sessionPct = 35;
      published.usage_->weekPct = 62;
      published.usage_->weekResetsAt = wallClock().now() + 2.5 * 86'400;
    }
    model->update(rows);
    wired->published(rows);
    wired->renderRows(rows, published.usage_);
  }
  // Frames the display's clock runs in `seconds` of the loop.
  uint64_t framesIn(double seconds) {
    const uint64_t before = server().framesRun();
    const double until = clock.media().now() + seconds;
    pumpUntil([&] { return clock.media().now() > until; }, seconds + 5);
    return server().framesRun() - before;
  }
  // Lets what opening a window started end (a fade, a first layout, the log's
  // figures arriving from their queue on a busy machine): until a second
  // passes without a frame, five at most.
  void settle() {
    for (int i = 0; i < 5 && framesIn(1) != 0; ++i) {
    }
  }
  Window* mainWindow() {
    auto* main = appShell().routing().mainWindow();
    return main ? main->window() : nullptr;
  }
  AppShell& appShell() { return dynamic_cast<AppShell&>(*wired); }
  MainWindowController& controller() { return dynamic_cast<MainWindowController&>(*appShell().routing().mainWindow()); }

  // Held still: the Stats tab rightly redraws when a day turns over, and a
  // run may cross midnight.
  const WallClock& wallClock() const override { return heldWall; }
  test::TestClock heldWall{SystemClock().wallNow()};

  std::shared_ptr<SimulatedDesktop> simulated = std::make_shared<SimulatedDesktop>();
  std::unique_ptr<DesktopServices> services;
  std::unique_ptr<SimulatedAccessibility> accessibility;
  std::unique_ptr<ListModel> model;
  std::unique_ptr<ProjectHistory> history;
  SettingsDeepLink deepLink;
  test::NoShellActions actions;
  test::FakeSessions published;
  test::CountingRequests requests;
  const std::string dataPath = data.path();
  const std::string logPath = data.file("events.jsonl");
  EventsLog eventsLog;
  std::unique_ptr<ShellServices> wired;
};

TEST_F(X11StillWindowsTest, AWindowWhereNothingMovesRequestsNoFrames) {
  const std::vector<SessionRow> still = {row(0, "idle"), row(1, "done"), row(2, "idle"), row(3, "done")};
  // The Stats tab's quota bar sweeps a highlight while a quota shows: it
  // comes first, before any quota reached the main window.
  struct Case {
    const char* what;
    std::vector<SessionRow> rows;
    bool quota;
    std::function<Window*()> open;
  } cases[] = {
      {"the Stats tab with its figures", still, false,
       [&] {
         wired->showMainWindow(MainTab::stats);
         auto& stats = dynamic_cast<StatsPane&>(controller().statsPane());
         stats.selectRange(TimeRange::all);
         // The log was read: the cards count its runs.
         mainWindow()->updateIfNeeded();
         const auto runs = stats.layer()->findLayer("runsCard");
         const auto value = runs ? runs->findLayer("value") : nullptr;
         EXPECT_TRUE(value && !test::texts(*value).empty() && test::texts(*value).front() != "0");
         return mainWindow();
       }},
      {"the Sessions tab", still, true,
       [&] {
         wired->showMainWindow(MainTab::sessions);
         return mainWindow();
       }},
      {"the Recent tab", still, true,
       [&] {
         wired->showMainWindow(MainTab::recent);
         return mainWindow();
       }},
      {"the popover", still, true,
       [&] {
         if (!wired->isPopoverShown()) wired->togglePopover();
         return appShell().popover().popover().window();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show(c.rows, c.quota);
    Window* w = c.open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return probe->viewable(w->windowNumber()); }));
    settle();
    EXPECT_EQ(framesIn(2), 0u) << "a still window drew";
    // The pointer passes over it and leaves: hover and tooltips end too.
    const Rect f = w->frame();
    const auto [x, y] = rootPixel(*w, {f.width() / 2, f.height() / 2});
    probe->moveTo(x, y);
    framesIn(1.2);  // long enough for a tooltip
    probe->moveTo(1, 1);
    settle();
    EXPECT_EQ(framesIn(2), 0u) << "a still window drew after the pointer left";
    // The refresh every 2.5 s finds the same sessions and quotas.
    for (int refresh = 0; refresh < 2; ++refresh) {
      show(c.rows, c.quota);
      EXPECT_EQ(framesIn(2.5), 0u) << "a refresh with nothing new drew";
    }
    if (wired->isPopoverShown()) wired->togglePopover();
    if (Window* main = mainWindow()) main->orderOut();
  }
}

TEST_F(X11StillWindowsTest, TheSettingsTabDrawsOnlyWhereAPreviewOrDotShows) {
  show({row(0, "idle"), row(1, "done")}, true);
  wired->showMainWindow(MainTab::settings);
  Window* w = mainWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(w->windowNumber()); }));
  auto& pane = dynamic_cast<SettingsPane&>(controller().settingsPane());
  // The pointer away: the page scrolling under it would hover what comes.
  probe->moveTo(1, 1);
  // The sections whose top shows neither a live preview (Display's rows,
  // Highlights' ring) nor a status dot (the jump priority's chips, the ring
  // styles' rows) at this window's size.
  const bool still[SettingsPane::kSectionCount] = {false, true, false, false, true, true};
  for (int section = 0; section < SettingsPane::kSectionCount; ++section) {
    SCOPED_TRACE("section " + std::to_string(section));
    pane.scrollToSection(section);
    // The jump, what it brought into sight and the scroll knob's fade end;
    // a still section then goes quiet (on a busy machine, later).
    if (still[section])
      settle();
    else
      framesIn(1.5);
    const uint64_t frames = framesIn(2);
    if (const char* shot = std::getenv("GP_TEST_SHOT")) {
      if (const Image* last = server().lastDrawn(w->windowNumber()))
        (void)last->writePng(std::string(shot) + "-" + std::to_string(section) + ".png");
    }
    if (still[section]) {
      EXPECT_EQ(frames, 0u) << "a section where nothing moves drew";
      show({row(0, "idle"), row(1, "done")}, true);
      EXPECT_EQ(framesIn(2.5), 0u) << "a refresh with nothing new drew";
    } else {
      // Dots step 20 times a second, sliding text 30: never every frame.
      EXPECT_LE(frames, 2u * 31) << "a preview drew faster than its motion needs";
    }
  }
  // The pane's permission probe and its previews stop with the tab.
  wired->showMainWindow(MainTab::recent);
  framesIn(1);
  EXPECT_EQ(framesIn(2), 0u) << "the Settings tab drew from behind another";
}

}  // namespace
}  // namespace gp
