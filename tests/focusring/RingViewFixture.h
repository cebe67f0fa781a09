#pragma once
// A ring view's surroundings: settings, an application over a memory window
// server and a widget context on a manual scheduler, and a host that
// displays a view in light or dark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/focusring/RingView.h"
#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/ViewHost.h"

namespace gp::test {

class RingViewFixture : public ::testing::Test {
 protected:
  using RingStyle = AppSettings::RingStyle;
  using CaptionStyle = AppSettings::CaptionStyle;

  static constexpr DynamicColor kAccent{Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)};

  RingViewFixture() { sched.advance(100); }

  // A ring view of a panel size, the caption's texts empty unless given.
  std::shared_ptr<RingView> makeView(RingView::Setup setup) {
    if (setup.frame.isEmpty()) setup.frame = Rect::make(0, 0, 400, 200);
    setup.accent = kAccent;
    auto view = std::make_shared<RingView>(ctx, setup);
    built = sched.mediaClock().now();
    return view;
  }
  // Shows the view in a host in that appearance, so its colours are written.
  void display(const std::shared_ptr<RingView>& view, Appearance appearance = Appearance::Light) {
    view->setAppearance(appearance);
    host.setRootView(view);
    host.updateIfNeeded();
  }
  // The names of the view's own layers, bottom to top.
  static std::vector<std::string> names(const Layer& root) {
    std::vector<std::string> out;
    for (const auto& l : root.sublayers()) out.push_back(l->name);
    return out;
  }

  ManualScheduler sched;
  MemoryDefaults defaults;
  NotificationCenter center{sched};
  AppSettings settings{defaults, center, "/nonexistent/data", [] { return std::vector<std::string>{"en"}; }};
  AppSettings::ScopedShared shared{settings};
  MemoryWindowServer server;
  Application app{{&sched, &sched.mediaClock(), &server}};
  WidgetContext ctx{settings, sched.wallClock(), app};
  ViewHost host{app.hostServices()};
  double built = 0;  // the media time the last view was made at
};

}  // namespace gp::test
