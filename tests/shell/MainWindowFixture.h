#pragma once
// The main window on a desktop held in memory (one 1440 x 900 screen whose
// visible frame is 1440 x 876), over a project history in a temporary data
// folder, with recording panes for the Stats and Settings tabs; and the
// shell around it when a test needs the routing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/MainWindowController.h"
#include "app/shell/RecentProjectsPane.h"
#include "app/widgets/BottomTabBar.h"
#include "tests/shell/ShellFixture.h"

namespace gp::shelltest {

// A pane that writes down what the window asks of it.
class RecordingPane final : public View, public TabPane {
 public:
  RecordingPane(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {
    layer()->name = name_ + "Pane";
  }
  View& paneView() override { return *this; }
  void paneDidAppear() override { calls_.push_back(name_ + " appear"); }
  void paneDidDisappear() override { calls_.push_back(name_ + " disappear"); }
  void refresh(const std::optional<UsageSnapshot>& usage) override {
    calls_.push_back(name_ + " refresh " + (usage && usage->sessionPct ? std::to_string(*usage->sessionPct) : "-"));
  }
  Size minimumSize() const override { return {}; }

  PaneLinks links;

 private:
  std::string name_;
  std::vector<std::string>& calls_;
};

class MainWindowFixture : public ShellFixture {
 protected:
  MainWindowFixture() : history(dataDir(), data.file("claude.json"), loop.wallClock()) {}
  ~MainWindowFixture() override {
    shell.reset();
    main.reset();
  }

  MainWindowPanes recordingPanes() {
    MainWindowPanes panes;
    panes.stats = [this](const PaneLinks& links) {
      auto p = std::make_shared<RecordingPane>("stats", paneCalls);
      p->links = links;
      statsPane = p.get();
      return p;
    };
    panes.settings = [this](const PaneLinks& links) {
      auto p = std::make_shared<RecordingPane>("settings", paneCalls);
      p->links = links;
      settingsPane = p.get();
      return p;
    };
    return panes;
  }
  MainWindowController::Parts parts(MainWindowPanes panes) {
    MainWindowController::Parts p{ctx, app, model, history, std::move(panes), Calendar("UTC0"), "/home/ada"};
    p.giveBackMemory = [this] { ++memoryGivenBack; };
    return p;
  }
  // The window alone, shown on its Sessions tab.
  MainWindowController& makeMain(bool withPanes = true) {
    main = std::make_unique<MainWindowController>(parts(withPanes ? recordingPanes() : MainWindowPanes{}));
    main->onJump = [this](const SessionRow& row) { actions.focus(row); };
    main->onOpenProject = [this](const std::string& path) { return actions.openProject(path); };
    main->showWindow();
    settle();
    return *main;
  }
  // The shell whose routing makes real main windows.
  AppShell& makeShellWithMain() {
    WindowRouting::Core core;
    core.rows = [this] { return rows; };
    core.usage = [this] { return usage; };
    core.windowWillShow = [this] { ++willShow; };
    shell = std::make_unique<AppShell>(AppShell::Parts{
        app, ctx, loop.wallClock(), model, accessibility, actions, dataDir(), core,
        [this](ListModel&) -> std::unique_ptr<MainWindowPort> {
          auto m = std::make_unique<MainWindowController>(parts(recordingPanes()));
          made.push_back(m.get());
          return m;
        },
        Calendar("UTC0")});
    shell->install();
    settle();
    return *shell;
  }
  MainWindowController& routed() const { return *made.back(); }

  Window& window() const { return *main->window(); }
  Rect visibleFrame() const { return app.mainScreen()->visibleFrame(); }
  Point centreOf(View& v) const { return v.convertRectToScreen(v.bounds()).center(); }

  ProjectHistory history;
  std::vector<std::string> paneCalls;
  int memoryGivenBack = 0;
  RecordingPane* statsPane = nullptr;
  RecordingPane* settingsPane = nullptr;
  std::unique_ptr<MainWindowController> main;
  std::vector<MainWindowController*> made;  // by the routing; the last one is alive
};

}  // namespace gp::shelltest
