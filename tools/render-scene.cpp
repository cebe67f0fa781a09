// Renders a simulated desktop with the app's own windows on it into a PNG,
// so a person can see what the presenter sees: the scene's windows, the menu
// bar with our status item, the popover below it and a main window.
//
//   render-scene [--scene FILE] [--at SECONDS] OUT.png
//   render-scene --sessions N [--by-status] [--dark] [--steps] [--theme ID] [--height H] OUT.png
//
// With --sessions, the session list over N made-up sessions in a window as
// wide as the popover (see tools/ListScene.h).
//
// FILE is a desktop scene (see platform/desktop/SceneLoader.h); without one
// the desktop is a single empty 1440 x 900 screen. SECONDS moves the clock on
// before the picture is taken (animations run meanwhile).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/desktop/SceneLoader.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopWindowServer.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tools/ListScene.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: render-scene [--scene FILE] [--at SECONDS] OUT.png\n"
               "       render-scene --sessions N [--by-status] [--dark] [--steps] [--theme ID] [--height H] OUT.png\n");
  return 2;
}

std::shared_ptr<gp::View> filled(gp::Color c) {
  auto v = std::make_shared<gp::View>();
  v->setBackgroundColor(gp::DynamicColor::fixed(c));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, out;
  double at = 0;
  gp::listscene::Options list;
  bool listOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--sessions" && i + 1 < argc) {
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
  if (listOnly) return gp::listscene::render(app, loop, list, out);
  gp::Presenter presenter(app);
  {
    auto item = app.statusBar().statusItem(gp::StatusItem::kVariableLength);
    item->button()->setTitle("● 2  ● 1");

    gp::Window main(app, gp::Rect::make(0, 0, 460, 560),
                    gp::windowstyle::kTitled | gp::windowstyle::kClosable | gp::windowstyle::kMiniaturizable |
                        gp::windowstyle::kResizable | gp::windowstyle::kFullSizeContentView);
    main.setTitle("Glimmerpod");
    main.setTitlebarAppearsTransparent(true);
    main.center();
    main.makeKeyAndOrderFront();

    auto content = std::make_shared<gp::ViewController>();
    content->setView(filled(gp::Color::rgb(0.98, 0.97, 0.94)));
    content->setPreferredContentSize({384, 360});
    gp::Popover popover(app);
    popover.setAnimates(false);
    popover.setContentViewController(content);
    popover.show(item->button()->bounds(), *item->button(), gp::RectEdge::MinY);

    loop.advance(at);
    auto written = presenter.writeScreenPng(out);
    if (!written) {
      std::fprintf(stderr, "render-scene: %s\n", written.error().message.c_str());
      return 1;
    }
    for (const auto& w : server.windows())
      if (w.onScreen)
        std::printf("%u  %-12s layer %-3d [%g, %g, %g, %g]  %s\n", w.number, w.ownerName.c_str(), w.layer,
                    w.bounds.x, w.bounds.y, w.bounds.width, w.bounds.height, w.name.c_str());
  }
  return 0;
}
