// Renders the Settings tab on its own in a window into a PNG, so a person can
// look at it.
//
//   render-settings [--dark] [--lang en|zh] [--theme ID] [--size WxH] [--full]
//                   [--highlights-off] [--section N] [--trusted] OUT.png
//
// --full makes the window as tall as the whole page (plus the pill bar);
// --section clicks pill N and waits for the scroll to end; --trusted shows
// the accessibility permission as granted. The settings start at their
// defaults, in memory, the hot keys at theirs; no sound plays.
#include <cstdio>
#include <memory>
#include <string>

#include "app/settings/AppSettings.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/widgets/WidgetContext.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"

using namespace gp;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: render-settings [--dark] [--lang en|zh] [--theme ID] [--size WxH] [--full]\n"
               "                       [--highlights-off] [--section N] [--trusted] OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string lang = "en", theme = "default", out;
  double width = 560, height = 760;
  bool dark = false, full = false, highlightsOff = false, trusted = false;
  int section = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--dark") {
      dark = true;
    } else if (a == "--lang") {
      lang = next();
    } else if (a == "--theme") {
      theme = next();
    } else if (a == "--full") {
      full = true;
    } else if (a == "--highlights-off") {
      highlightsOff = true;
    } else if (a == "--trusted") {
      trusted = true;
    } else if (a == "--section") {
      if (std::sscanf(next().c_str(), "%d", &section) != 1) return usage();
    } else if (a == "--size") {
      if (std::sscanf(next().c_str(), "%lfx%lf", &width, &height) != 2) return usage();
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      return usage();
    }
  }
  if (out.empty()) return usage();

  char dirTemplate[] = "/tmp/gp-render-settings-XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate);
  if (!dir) return 1;

  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, dir, [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared scoped(settings);
  settings.setLanguage(lang == "zh" ? prefs::Language::zh : prefs::Language::en);
  settings.applyTheme(theme);
  if (highlightsOff) settings.setHighlightsEnabled(false);
  MemoryWindowServer server;
  Application app({&loop, &loop.mediaClock(), &server});
  app.setAppearance(dark ? Appearance::Dark : Appearance::Light);
  WidgetContext ctx(settings, loop.wallClock(), app);
  auto desktop = std::make_shared<SimulatedDesktop>();
  desktop->setTrusted(trusted);
  DesktopServices services = makeSimulatedServices(desktop, loop);
  SettingsDeepLink deepLink;
  int status = 0;
  {
    auto pane = std::make_shared<SettingsPane>(
        ctx, SettingsPaneServices{app, deepLink, nullptr, services.accessibility.get(), services.workspace.get()});
    // The default combinations, as the hot-key store gives them when nothing is stored.
    for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, defaultCombo(action));
    if (full) height = SettingsSectionBar::kHeight + pane->page().contentHeight(width);
    Window window(app, Rect::make(0, 0, width, height), windowstyle::kBorderless);
    window.setContentView(pane);
    window.makeKeyAndOrderFront();
    pane->paneDidAppear();
    loop.runUntilIdle();
    if (section >= 0) {
      pane->sectionBar().pillClicked(section);
      loop.advance(1.0);
    }
    Presenter presenter(app);
    if (auto written = presenter.writeWindowPng(window, out); !written) {
      std::fprintf(stderr, "render-settings: %s\n", written.error().message.c_str());
      status = 1;
    }
    pane->paneDidDisappear();
  }
  (void)files::removeTree(dir);
  return status;
}
