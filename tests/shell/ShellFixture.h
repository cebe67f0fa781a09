#pragma once
// The shell on a desktop held in memory: a manual scheduler (virtual time),
// in-memory settings, an application on a memory window server with one
// 1440 x 900 screen, a presenter and a scripted user; the shell is built
// over fakes of what it asks of the core, the floors above and the main
// window, and logs into a temporary data folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/shell/AppShell.h"
#include "app/shell/MenuPopover.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/simulated/SimulatedAccessibility.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Workspace.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"

namespace gp::shelltest {

class FakeActions final : public ShellActions {
 public:
  void focus(const SessionRow& row) override { jumps.push_back(row.id()); }
  std::optional<std::string> openProject(const std::string& path) override {
    opened.push_back(path);
    return openProblem;
  }
  bool isFullscreenSpace(std::uint32_t displayId) const override { return fullscreen.count(displayId) > 0; }
  void switchToSpace(std::uint32_t windowNumber) override { switches.push_back(windowNumber); }

  std::vector<std::string> jumps, opened;
  std::optional<std::string> openProblem;  // what every opening answers
  std::vector<std::uint32_t> switches;
  std::set<std::uint32_t> fullscreen;
};

// A main window that keeps its state in memory, with a real window behind it.
class FakeMainWindow final : public MainWindowPort {
 public:
  FakeMainWindow(Application& app, int& closes)
      : closes_(closes), window_(std::make_unique<Window>(app, Rect::make(400, 200, 500, 400), windowstyle::kTitled)) {}
  bool isShown() const override { return visible && !parked; }
  bool isParked() const override { return parked; }
  MainTab currentTab() const override { return tab; }
  void reload(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>&) override {
    reloads.push_back(rows.size());
  }
  void showTab(MainTab t) override { tab = t; }
  void showWindow() override {
    parked = false;
    visible = true;
    window_->orderFront();
  }
  void closeForRebuild() override {
    ++closes_;
    visible = false;
    window_->close();
  }
  void focusSession(std::int32_t shellPid) override { focused.push_back(shellPid); }
  Window* window() const override { return window_.get(); }

  bool visible = false, parked = false;
  MainTab tab = MainTab::sessions;
  std::vector<std::size_t> reloads;
  std::vector<std::int32_t> focused;  // the shells pinned

 private:
  int& closes_;
  std::unique_ptr<Window> window_;
};

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture()
      : settings(defaults, center, data.file("data"), [] { return std::vector<std::string>{"en-US"}; }),
        scoped(settings), app({&loop, &loop.mediaClock(), &server}), presenter(app), ctx(settings, loop.wallClock(), app),
        model(settings, loop.wallClock()), desktop(std::make_shared<SimulatedDesktop>(&loop.mediaClock())),
        accessibility(desktop, loop) {
    app.setUser(&user);
    loop.setWallTime(1'800'000'000);
  }
  ~ShellFixture() override { shell.reset(); }

  // Builds and installs the shell; with `withMainWindow` it can make a main window.
  AppShell& makeShell(bool withMainWindow = false) {
    WindowRouting::Core core;
    core.rows = [this] { return rows; };
    core.usage = [this] { return usage; };
    core.windowWillShow = [this] { ++willShow; };
    core.presentAccessibilityPrompt = [this] { ++prompts; };
    MainWindowFactory factory;
    if (withMainWindow)
      factory = [this](ListModel&) {
        auto w = std::make_unique<FakeMainWindow>(app, mainWindowsClosed);
        mainWindows.push_back(w.get());
        return w;
      };
    shell = std::make_unique<AppShell>(AppShell::Parts{app, ctx, loop.wallClock(), model, accessibility, actions,
                                                       dataDir(), core, factory, Calendar("UTC0"), {},
                                                       workspace});
    shell->install();
    settle();
    return *shell;
  }

  // The desktop's workspace the popover reads the keyboard's window from;
  // none leaves that to the window server.
  Workspace* workspace = nullptr;

  void settle() { loop.runUntilIdle(); }
  std::string dataDir() const { return data.file("data"); }
  // The log's lines without their time stamps.
  std::vector<std::string> logLines() const {
    std::vector<std::string> out;
    std::string text = data.read("data/popover-debug.log");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      out.push_back(line.size() > 19 ? line.substr(19) : line);
      start = end + 1;
    }
    return out;
  }
  std::string lastLogLine(std::string_view prefix) const {
    std::string found;
    for (const auto& l : logLines())
      if (l.rfind(prefix, 0) == 0) found = l;
    return found;
  }
  StatusItem& item() const { return *shell->statusItem(); }
  Point statusItemCentre() const { return item().window().frame().center(); }
  Window* popoverWindow() const { return shell->popover().popover().window(); }
  MenuPopoverController& content() const { return shell->popover().controller(); }

  static SessionRow row(const std::string& tty, const std::string& status, std::int32_t pid = 0) {
    SessionRow r;
    r.tty = tty;
    r.cwd = "/work/" + tty;
    r.folder = tty;
    r.status = statusOrIdle(status);
    r.shellPid = pid;
    return r;
  }

  test::TempDir data;
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings;
  AppSettings::ScopedShared scoped;
  MemoryWindowServer server;
  Application app;
  Presenter presenter;
  ScriptedUser user;
  WidgetContext ctx;
  ListModel model;
  std::shared_ptr<SimulatedDesktop> desktop;
  SimulatedAccessibility accessibility;
  FakeActions actions;
  std::vector<SessionRow> rows;
  std::optional<UsageSnapshot> usage;
  int willShow = 0, prompts = 0;
  std::vector<FakeMainWindow*> mainWindows;  // the last one is alive
  int mainWindowsClosed = 0;                 // closed for a rebuild
  std::unique_ptr<AppShell> shell;  // goes first: its windows belong to the application
};

}  // namespace gp::shelltest
