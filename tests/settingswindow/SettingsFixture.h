#pragma once
// The Settings tab in a window of a test application, as the main window
// would show it: settings over in-memory defaults and a temporary data
// folder (where the sound files go), a simulated desktop for the sounds,
// the accessibility trust and the workspace, a manual scheduler, and a
// presenter that clicks and drags as the user would. Every notification
// posted is recorded ("name" or "name:displayKey").
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::test {

class SettingsFixture : public ::testing::Test {
 public:
  SettingsFixture() {
    app.activate();
    posted = center.observe("", [this](const Notification& n) {
      std::string entry = n.name;
      if (auto key = n.objectAs<prefs::DisplayKey>()) entry += ":" + std::string(prefs::rawValue(*key));
      notes.push_back(entry);
    });
    settings.setAppearanceApplier([this](AppSettings::Appearance a) { applied.push_back(a); });
  }
  ~SettingsFixture() override {
    if (window) window->close();
  }

  // The pane in a window of `size`, shown (its tab in view unless asked not).
  SettingsPane& open(Size size = {560, 700}, bool appear = true) {
    pane = std::make_shared<SettingsPane>(ctx, services());
    window = std::make_unique<Window>(app, Rect::make(100, 50, size.width, size.height), windowstyle::kBorderless);
    window->setContentView(pane);
    window->makeKeyAndOrderFront();
    if (appear) pane->paneDidAppear();
    settle();
    notes.clear();
    return *pane;
  }
  SettingsPaneServices services() {
    return {app,  deepLink, desktopServices.sounds.get(), desktopServices.accessibility.get(),
            desktopServices.workspace.get(), nullptr, {}, [this] { ++toastRefreshes; }};
  }

  void settle() { loop.runUntilIdle(); }
  void advance(double seconds) { loop.advance(seconds); }

  SettingsRow& row(const std::string& id) {
    auto* r = dynamic_cast<SettingsRow*>(pane->viewWithIdentifier(id));
    if (!r) ADD_FAILURE() << "no row " << id;
    return *r;
  }
  // Brings a view into the visible part of the page, then clicks its middle.
  void click(View& v) {
    reveal(v);
    presenter.click(middleOf(v));
    settle();
  }
  void reveal(View& v) {
    const Rect inPage = v.convertRectTo(v.bounds(), &pane->page());
    pane->scrollView().contentView().scrollToPoint({0, std::max(0.0, inPage.minY() - 80)});
    settle();
  }
  Point middleOf(const View& v) const {
    const Rect inWindow = v.convertRectTo(v.bounds(), nullptr);
    return window->convertPointToScreen({inWindow.midX(), inWindow.midY()});
  }
  // The clip view's scroll offset from the page top.
  double offset() const { return pane->scrollView().contentView().bounds().origin.y; }
  std::optional<int> pill() const { return pane->sectionBar().selected(); }

  // What the defaults hold under `key`, as JSON text ("" when nothing).
  std::string stored(const std::string& key) const {
    auto j = defaults.getJson(key);
    return j ? j->dump() : "";
  }
  std::string dataFile(const std::string& name) const {
    std::ifstream in(data.path() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TempDir data;
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::vector<std::string> preferred{"en-US"};
  AppSettings settings{defaults, center, data.path(), [this] { return preferred; }};
  AppSettings::ScopedShared scoped{settings};
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(&loop.mediaClock());
  DesktopServices desktopServices = makeSimulatedServices(desktop, loop);
  MemoryWindowServer server;
  Application app{ApplicationServices{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  WidgetContext ctx{settings, loop.wallClock(), app};
  SettingsDeepLink deepLink;

  std::vector<std::string> notes;
  std::vector<AppSettings::Appearance> applied;
  int toastRefreshes = 0;
  std::unique_ptr<Window> window;
  std::shared_ptr<SettingsPane> pane;

 private:
  ObserverToken posted;
};

}  // namespace gp::test
