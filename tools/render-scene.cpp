// Renders a simulated desktop with the app's shell on it into PNGs, so a
// person can see what the presenter sees: the scene's windows, the menu bar
// with the status capsule counting the sessions, and the popover open below
// it; once in the light appearance and once in the dark one.
//
//   render-scene [--scene FILE] [--sessions LIST] [--quota S,W] [--closed] [--at SECONDS] OUT.png
//   render-scene --list N [--by-status] [--dark] [--steps] [--theme ID] [--height H] OUT.png
//   render-scene --main TAB [--dark] [--theme ID] [--zh] [--sessions-count N] [--empty-history]
//                [--buttons LAYOUT] [--icon-theme NAME] OUT.png
//
// With --list, the session list alone over N made-up sessions in a window as
// wide as the popover (see tools/ListScene.h). With --main, the main window
// on one tab (sessions, stats, recent or settings) over made-up sessions,
// history and usage (see tools/MainWindowScene.h).
//
// FILE is a desktop scene (see docs/SCENES.md); without one the desktop is a
// single empty 1440 x 900 screen. LIST names the sessions as comma-separated
// status@folder entries ("needs@web,working@web,working@api,idle@docs"; the
// folder may be left out). S and W are the session and week quota percentages
// the popover's header shows. --closed leaves the popover closed. SECONDS
// moves the clock on before the pictures are taken (animations run
// meanwhile). The light picture goes to OUT.png, the dark one beside it as
// OUT-dark.png.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/shell/AppShell.h"
#include "app/widgets/AppIcon.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemEnvironment.h"
#include "platform/graphics/IconTheme.h"
#include "platform/simulated/DesktopWindowServer.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedAccessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "tools/ListScene.h"
#include "tools/MainWindowScene.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: render-scene [--scene FILE] [--sessions LIST] [--quota S,W] [--closed] [--at SECONDS] "
               "OUT.png\n"
               "       render-scene --list N [--by-status] [--dark] [--steps] [--theme ID] [--height H] OUT.png\n"
               "       render-scene --main sessions|stats|recent|settings [--dark] [--theme ID] [--zh]\n"
                "                    [--icon-theme NAME]\n"
                "                    [--sessions-count N] [--empty-history] [--buttons LAYOUT] OUT.png\n");
  return 2;
}

// Pictures take no actions.
class NoActions final : public gp::ShellActions {
 public:
  void focus(const gp::SessionRow&) override {}
  std::optional<std::string> openProject(const std::string&) override { return std::nullopt; }
  bool isFullscreenSpace(std::uint32_t) const override { return false; }
  void switchToSpace(std::uint32_t) override {}
};

std::vector<gp::SessionRow> parseSessions(const std::string& list) {
  std::vector<gp::SessionRow> rows;
  int n = 0;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string entry = list.substr(start, comma - start);
    start = comma + 1;
    if (entry.empty()) continue;
    const auto at = entry.find('@');
    gp::SessionRow row;
    row.status = gp::statusOrIdle(entry.substr(0, at));
    row.folder = at == std::string::npos ? "project" : entry.substr(at + 1);
    row.cwd = "/Users/me/src/" + row.folder;
    row.tty = "pts" + std::to_string(++n);
    row.shellPid = 1000 + n;
    row.seq = n;
    row.title = "Session " + std::to_string(n);
    rows.push_back(row);
  }
  return rows;
}

std::string darkPath(const std::string& out) {
  const auto dot = out.rfind(".png");
  return dot == std::string::npos ? out + "-dark" : out.substr(0, dot) + "-dark.png";
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, out, sessions;
  std::optional<gp::UsageSnapshot> quota;
  double at = 0;
  bool open = true;
  gp::listscene::Options list;
  bool listOnly = false;
  std::optional<gp::MainTab> mainTab;
  std::optional<std::string> iconTheme;  // the desktop's icon theme, from the user's icon folders
  gp::mainscene::Options main;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--main" && i + 1 < argc) {
      const std::string tab = argv[++i];
      const char* names[] = {"sessions", "stats", "recent", "settings"};
      for (int t = 0; t < 4; ++t)
        if (tab == names[t]) mainTab = static_cast<gp::MainTab>(t);
      if (!mainTab) return usage();
    } else if (arg == "--zh") {
      main.zh = true;
    } else if (arg == "--buttons" && i + 1 < argc) {
      main.buttons = argv[++i];
    } else if (arg == "--icon-theme" && i + 1 < argc) {
      iconTheme = argv[++i];
    } else if (arg == "--empty-history") {
      main.emptyHistory = true;
    } else if (arg == "--sessions-count" && i + 1 < argc) {
      main.sessions = std::atoi(argv[++i]);
      if (main.sessions < 0 || main.sessions > 200) return usage();
    } else if (arg == "--list" && i + 1 < argc) {
      list.sessions = std::atoi(argv[++i]);
      listOnly = true;
      if (list.sessions < 0 || list.sessions > 500) return usage();
    } else if (arg == "--by-status") {
      list.byStatus = true;
    } else if (arg == "--dark") {
      list.dark = true;
    } else if (arg == "--steps") {
      list.steps = true;
    } else if (arg == "--theme" && i + 1 < argc) {
      list.theme = argv[++i];
    } else if (arg == "--height" && i + 1 < argc) {
      list.height = std::atof(argv[++i]);
    } else if (arg == "--scene" && i + 1 < argc) {
      scenePath = argv[++i];
    } else if (arg == "--sessions" && i + 1 < argc) {
      sessions = argv[++i];
    } else if (arg == "--quota" && i + 1 < argc) {
      int s = 0, w = 0;
      if (std::sscanf(argv[++i], "%d,%d", &s, &w) != 2) return usage();
      quota = gp::UsageSnapshot{s, std::nullopt, w, std::nullopt, std::nullopt, std::nullopt, 0};
    } else if (arg == "--closed") {
      open = false;
    } else if (arg == "--at" && i + 1 < argc) {
      char* end = nullptr;
      at = std::strtod(argv[++i], &end);
      if (!end || *end || at < 0 || at > 3600) return usage();
    } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
      out = arg;
    } else {
      return usage();
    }
  }
  if (out.empty()) return usage();
  if (mainTab) {
    gp::ManualScheduler loop;
    auto desktop = std::make_shared<gp::SimulatedDesktop>(&loop.mediaClock());
    gp::DesktopWindowServer server(desktop, 0, "Glimmerpod", "com.glimmerpod.app");
    gp::Application app({&loop, &loop.mediaClock(), &server});
    app.setApplicationIconImage(gp::appIconImage());
    if (iconTheme) {
      gp::SystemEnvironment env;
      app.setIconTheme(
          std::make_shared<gp::IconTheme>(gp::IconThemeOptions::forUser(env, gp::files::homeDir())));
      app.setIconThemeName(*iconTheme);
    }
    main.tab = *mainTab;
    main.dark = list.dark;
    main.theme = list.theme;
    return gp::mainscene::render(app, loop, main, out);
  }
  if (listOnly) {
    gp::ManualScheduler loop;
    auto desktop = std::make_shared<gp::SimulatedDesktop>(&loop.mediaClock());
    gp::DesktopWindowServer server(desktop, 0, "Glimmerpod", "com.glimmerpod.app");
    gp::Application app({&loop, &loop.mediaClock(), &server});
    return gp::listscene::render(app, loop, list, out);
  }

  for (gp::Appearance appearance : {gp::Appearance::Light, gp::Appearance::Dark}) {
    gp::ManualScheduler loop;
    std::shared_ptr<gp::SimulatedDesktop> desktop;
    if (scenePath.empty()) {
      desktop = std::make_shared<gp::SimulatedDesktop>(&loop.mediaClock());
    } else {
      auto loaded = gp::sim::loadDesktop(scenePath, &loop.mediaClock());
      if (!loaded) {
        std::fprintf(stderr, "render-scene: %s\n", loaded.error().message.c_str());
        return 1;
      }
      desktop = *loaded;
    }
    gp::DesktopWindowServer server(desktop, 0, "Glimmerpod", "com.glimmerpod.app");
    gp::Application app({&loop, &loop.mediaClock(), &server});
    app.setApplicationIconImage(gp::appIconImage());
    app.setSystemAppearance(appearance);
    gp::Presenter presenter(app);
    gp::MemoryDefaults defaults;
    gp::NotificationCenter center(loop);
    gp::AppSettings settings(defaults, center, "",
                             [] { return std::vector<std::string>{"en-US"}; });
    gp::AppSettings::ScopedShared shared(settings);
    gp::WidgetContext widgets(settings, loop.wallClock(), app);
    gp::ListModel model(settings, loop.wallClock());
    gp::SimulatedAccessibility accessibility(desktop, loop);
    NoActions actions;
    const std::vector<gp::SessionRow> rows = parseSessions(sessions);
    model.update(rows);

    gp::WindowRouting::Core core;
    core.rows = [&rows] { return rows; };
    core.usage = [&quota] { return quota; };
    // No data folder: nothing is logged or read from disk.
    gp::AppShell shell({app, widgets, loop.wallClock(), model, accessibility, actions, "",
                        core, {}, gp::Calendar("UTC0")});
    shell.install();
    shell.published(rows);
    loop.runUntilIdle();
    if (open) shell.togglePopover();
    loop.advance(at);
    loop.runUntilIdle();

    const std::string path = appearance == gp::Appearance::Light ? out : darkPath(out);
    auto written = presenter.writeScreenPng(path);
    if (!written) {
      std::fprintf(stderr, "render-scene: %s\n", written.error().message.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    for (const auto& w : server.windows())
      if (w.onScreen)
        std::printf("  %u  %-12s layer %-3d [%g, %g, %g, %g]  %s\n", w.number, w.ownerName.c_str(), w.layer,
                    w.bounds.x, w.bounds.y, w.bounds.width, w.bounds.height, w.name.c_str());
  }
  return 0;
}
