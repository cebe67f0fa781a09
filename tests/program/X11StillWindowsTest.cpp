// The shell's windows on a real display ask for no frames while nothing in
// them moves: the main window on its Sessions, Recent and Stats tabs and the
// popover, with no session at work (the header's counts pulse while one
// works, and the Settings tab's previews always move), also after the
// pointer passed over them (no hover or tooltip timer keeps one drawing).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/core/GlobalHotKeyCenter.h"
#include "app/program/MainWindowWiring.h"
#include "app/program/SessionListWiring.h"
#include "app/program/SettingsPaneWiring.h"
#include "app/program/ShellWiring.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/shell/AppShell.h"
#include "app/shell/ProjectHistory.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/SimulatedAccessibility.h"
#include "platform/desktop/SimulatedDesktop.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/core/CoreFakes.h"
#include "tests/support/NoShellActions.h"
#include "tests/program/X11WidgetDesktop.h"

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
    hotKeyCenter = std::make_unique<GlobalHotKeyCenter>(*services->hotKeys);
    accessibility = std::make_unique<SimulatedAccessibility>(simulated, loop);
    model = std::make_unique<ListModel>(*settings, clock.wall());
    history = std::make_unique<ProjectHistory>(data.path(), data.file("claude.json"), clock.wall());
    const SessionListLinks lists = makeSessionListLinks(*ctx, *services);
    PaneFactory settingsPane =
        makeSettingsPaneFactory({*ctx, *app, *services, defaults, deepLink, [] { return nullptr; }, {}, "/home/ada"});
    MainWindowWiring mainWiring{*ctx, *app, *history, Calendar("UTC0"), "/home/ada", {}, "", settingsPane, lists};
    const ShellEnvironment env{*app, *ctx, clock.wall(), *accessibility, actions, Calendar("UTC0"),
                               makeMainWindowFactory(std::move(mainWiring)), {}, lists};
    wired = makeShell(ShellLinks{published, requests, dataPath, *model, *hotKeyCenter}, env);
    wired->install();
  }
  void TearDown() override {
    wired.reset();
    history.reset();
    model.reset();
    accessibility.reset();
    hotKeyCenter.reset();
    services.reset();
    X11WidgetDesktop::TearDown();
  }

  void show(const std::vector<SessionRow>& rows) {
    published.rows_ = rows;
    model->update(rows);
    wired->published(rows);
    wired->renderRows(rows, std::nullopt);
  }
  // Frames the display's clock runs in `seconds` of the loop.
  uint64_t framesIn(double seconds) {
    const uint64_t before = server().framesRun();
    const double until = clock.media().now() + seconds;
    pumpUntil([&] { return clock.media().now() > until; }, seconds + 5);
    return server().framesRun() - before;
  }
  Window* mainWindow() {
    auto* main = appShell().routing().mainWindow();
    return main ? main->window() : nullptr;
  }
  AppShell& appShell() { return dynamic_cast<AppShell&>(*wired); }

  std::shared_ptr<SimulatedDesktop> simulated = std::make_shared<SimulatedDesktop>();
  std::unique_ptr<DesktopServices> services;
  std::unique_ptr<GlobalHotKeyCenter> hotKeyCenter;
  std::unique_ptr<SimulatedAccessibility> accessibility;
  std::unique_ptr<ListModel> model;
  std::unique_ptr<ProjectHistory> history;
  SettingsDeepLink deepLink;
  test::NoShellActions actions;
  test::FakeSessions published;
  test::CountingRequests requests;
  const std::string dataPath = data.path();
  std::unique_ptr<ShellServices> wired;
};

TEST_F(X11StillWindowsTest, AWindowWhereNothingMovesRequestsNoFrames) {
  const std::vector<SessionRow> still = {row(0, "idle"), row(1, "done"), row(2, "idle"), row(3, "done")};
  struct Case {
    const char* what;
    std::vector<SessionRow> rows;
    std::function<Window*()> open;
  } cases[] = {
      {"the Sessions tab", still,
       [&] {
         wired->showMainWindow(MainTab::sessions);
         return mainWindow();
       }},
      {"the Recent tab", still,
       [&] {
         wired->showMainWindow(MainTab::recent);
         return mainWindow();
       }},
      {"the Stats tab", still,
       [&] {
         wired->showMainWindow(MainTab::stats);
         return mainWindow();
       }},
      {"the popover", still,
       [&] {
         if (!wired->isPopoverShown()) wired->togglePopover();
         return appShell().popover().popover().window();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show(c.rows);
    Window* w = c.open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return probe->viewable(w->windowNumber()); }));
    // What opening started (a fade, a first layout) ends within a second.
    framesIn(1);
    EXPECT_EQ(framesIn(1), 0u) << "a still window drew";
    // The pointer passes over it and leaves: hover and tooltips end too.
    const Rect f = w->frame();
    const auto [x, y] = rootPixel(*w, {f.width() / 2, f.height() / 2});
    probe->moveTo(x, y);
    framesIn(1.2);  // long enough for a tooltip
    probe->moveTo(1, 1);
    framesIn(1);
    EXPECT_EQ(framesIn(1), 0u) << "a still window drew after the pointer left";
    if (wired->isPopoverShown()) wired->togglePopover();
    if (Window* main = mainWindow()) main->orderOut();
  }
}

}  // namespace
}  // namespace gp
