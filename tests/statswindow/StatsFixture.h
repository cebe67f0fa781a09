#pragma once
// The Stats tab in a window of a test application: the widget fixture's
// settings, manual scheduler and in-memory window server, the wall clock at
// Wednesday 11 March 2026, 15:30 UTC, a UTC calendar, and an events log in a
// temporary folder (a copy of the fixture log unless a test writes its own),
// read through a reader of the test's own. A presenter moves the pointer.
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::test {

inline constexpr double kNow = 1'773'243'000;     // 2026-03-11 15:30 UTC, a Wednesday
inline constexpr double kToday = 1'773'187'200;   // 2026-03-11 00:00 UTC
inline constexpr double kDay = 86'400;

inline std::string fixtureLog() {
  std::ifstream in(std::string(GP_FIXTURES_DIR) + "/statswindow/events.jsonl", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StatsFixture : public WidgetFixture {
 protected:
  StatsFixture() { loop.setWallTime(kNow); }
  ~StatsFixture() override {
    if (window) window->close();
  }

  // The pane in a window of `size`, over `log` (the fixture log by default).
  StatsPane& open(std::optional<std::string> log = std::nullopt, Size size = {460, 900}) {
    logPath = dir.write("events.jsonl", log.value_or(fixtureLog()));
    window = std::make_unique<Window>(app, Rect::make(100, 50, size.width, size.height), windowstyle::kBorderless);
    pane = std::make_shared<StatsPane>(ctx, reader, logPath, Calendar("UTC0"));
    window->setContentView(pane);
    window->orderFront();
    settle();
    return *pane;
  }
  // Any view alone in a window of its size.
  template <typename V>
  V& inWindow(std::shared_ptr<V> v, Size size) {
    window = std::make_unique<Window>(app, Rect::make(100, 50, size.width, size.height), windowstyle::kBorderless);
    window->setContentView(v);
    window->orderFront();
    settle();
    return *v;
  }
  void append(const std::string& lines) {
    std::ofstream(logPath, std::ios::binary | std::ios::app) << lines;
  }

  // The text of the first text layer at or under the layer named `name`.
  std::string text(std::string_view name, View* root = nullptr) {
    auto l = (root ? root : pane.get())->layer()->findLayer(name);
    if (!l) return "<no " + std::string(name) + ">";
    auto all = texts(*l);
    return all.empty() ? "" : all.front();
  }
  View& view(std::string_view name) {
    View* v = viewNamed(*pane, name);
    EXPECT_NE(v, nullptr) << name;
    return v ? *v : *pane;
  }
  // Moves the pointer to a point of `v` (its own coordinates) and lets the
  // display cycle run.
  void pointAt(View& v, Point local) {
    presenter.moveMouse(v.convertPointToScreen(local));
    settle();
  }
  void pointAway() {
    presenter.moveMouse({5, 5});
    settle();
  }

  TempDir dir;
  std::string logPath;
  EventsLog reader;
  Presenter presenter{app};
  std::unique_ptr<Window> window;
  std::shared_ptr<StatsPane> pane;
};

}  // namespace gp::test
