#pragma once
// A desktop for window tests: a manual scheduler, an in-memory window
// server with one 1440 x 900 screen, the application over them, a presenter
// and a scripted user.
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/ManualScheduler.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace gp::wintest {

// A view filled with one colour, recording the presses it receives.
class SwatchView : public View {
 public:
  explicit SwatchView(Color c) {
    setBackgroundColor(DynamicColor::fixed(c));
    setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  }
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override {
    ++downs;
    last = e.locationInHost;
  }
  void mouseUp(const Event&) override { ++ups; }
  int downs = 0, ups = 0;
  Point last;
};

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() { app.setUser(&user); }

  std::unique_ptr<Window> titled(const Rect& content, std::string title = "W") {
    auto w = std::make_unique<Window>(app, content, windowstyle::kTitled | windowstyle::kClosable |
                                                        windowstyle::kMinimizable | windowstyle::kResizable);
    w->setTitle(std::move(title));
    return w;
  }
  std::unique_ptr<Panel> borderlessPanel(const Rect& content) {
    return std::make_unique<Panel>(app, content, windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  }
  // The numbers of our windows on screen, front to back, as the server lists them.
  std::vector<uint32_t> onScreenOrder() const {
    std::vector<uint32_t> out;
    for (const auto& info : server.windows())
      if (info.onScreen) out.push_back(info.number);
    return out;
  }

  ManualScheduler loop;
  MemoryWindowServer server;
  Application app{ApplicationServices{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  ScriptedUser user;
};

// The pixel under point p of an image whose y runs upwards.
inline Rgba8 probe(const Image& img, Point p) {
  int x = static_cast<int>(p.x * img.scale());
  int y = static_cast<int>((img.size().height - p.y) * img.scale());
  return img.pixel(x, y);
}
inline bool isRed(Rgba8 c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a > 200; }
inline bool isBlue(Rgba8 c) { return c.b > 200 && c.r < 60 && c.g < 60 && c.a > 200; }
inline bool isGreen(Rgba8 c) { return c.g > 150 && c.r < 60 && c.b < 60 && c.a > 200; }

}  // namespace gp::wintest
