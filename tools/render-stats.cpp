// Renders the Stats tab on its own in a window into a PNG, over a generated
// events log, so a person can look at it.
//
//   render-stats [--data empty|week|year] [--dark] [--lang en|zh] [--theme ID] [--loading]
//                [--range today|week|month|all] [--mode day|project|model|task]
//                [--size WxH] [--no-quota] [--hover X,Y] OUT.png
//
// The clock stands at 11 March 2026, 15:30 UTC, and the calendar is UTC, so
// pictures of the same options are the same. "week" and "year" write a log
// of two tasks an hour or so over the last 7 or 365 days (the benchmarks'
// generator). --hover moves the pointer to a point of the window (from its
// top-left corner) and waits for the lift to settle.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/settings/AppSettings.h"
#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "app/widgets/WidgetContext.h"
#include "bench/UsageLogGenerator.h"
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

constexpr double kNow = 1'773'243'000;  // 2026-03-11 15:30 UTC

int usage() {
  std::fprintf(stderr,
               "usage: render-stats [--data empty|week|year] [--dark] [--lang en|zh] [--theme ID] [--loading]\n"
               "                    [--range today|week|month|all] [--mode day|project|model|task]\n"
               "                    [--size WxH] [--no-quota] [--hover X,Y] OUT.png\n");
  return 2;
}

// Tasks from `days` days ago up to now.
void writeLog(const std::string& path, int days) {
  std::string out;
  if (days > 0) {
    usagebench::LogGenerator gen(static_cast<std::int64_t>(kNow) - days * 86'400);
    while (gen.lastTs() < static_cast<std::int64_t>(kNow) - 1200) gen.task(out);
  }
  (void)files::writeAtomic(path, out);
}

// A read queue whose work never runs: the tab as it shows while its first
// read is under way (--loading).
class HeldQueue final : public SerialQueue {
 public:
  void async(std::function<void()>) override {}
  void after(double, std::function<void()>) override {}
  const std::string& label() const override { return label_; }
  bool isCurrent() const override { return false; }

 private:
  std::string label_ = "held";
};

}  // namespace

int main(int argc, char** argv) {
  std::string data = "week", lang = "en", theme = "default", out;
  std::optional<TimeRange> range;
  int mode = 0;
  double width = 460, height = 1180;
  bool dark = false, quota = true, loading = false;
  std::optional<Point> hover;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--data") {
      data = next();
    } else if (a == "--dark") {
      dark = true;
    } else if (a == "--lang") {
      lang = next();
    } else if (a == "--theme") {
      theme = next();
    } else if (a == "--loading") {
      loading = true;
    } else if (a == "--no-quota") {
      quota = false;
    } else if (a == "--range") {
      const std::string r = next();
      range = r == "week" ? TimeRange::week : r == "month" ? TimeRange::month : r == "all" ? TimeRange::all
                                                                                             : TimeRange::today;
    } else if (a == "--mode") {
      const std::string m = next();
      mode = m == "project" ? 1 : m == "model" ? 2 : m == "task" ? 3 : 0;
    } else if (a == "--size") {
      if (std::sscanf(next().c_str(), "%lfx%lf", &width, &height) != 2) return usage();
    } else if (a == "--hover") {
      Point p;
      if (std::sscanf(next().c_str(), "%lf,%lf", &p.x, &p.y) != 2) return usage();
      hover = p;
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      return usage();
    }
  }
  if (out.empty() || (data != "empty" && data != "week" && data != "year")) return usage();

  char dirTemplate[] = "/tmp/gp-render-stats-XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate);
  if (!dir) return 1;
  const std::string logPath = std::string(dir) + "/events.jsonl";
  writeLog(logPath, data == "empty" ? 0 : data == "week" ? 7 : 365);

  ManualScheduler loop;
  loop.setWallTime(kNow);
  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, dir, [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared scoped(settings);
  settings.setLanguage(lang == "zh" ? prefs::Language::zh : prefs::Language::en);
  settings.applyTheme(theme);
  MemoryWindowServer server;
  Application app({&loop, &loop.mediaClock(), &server});
  app.setAppearance(dark ? Appearance::Dark : Appearance::Light);
  WidgetContext ctx(settings, loop.wallClock(), app);
  EventsLog log;
  int status = 0;
  {
    Window window(app, Rect::make(0, 0, width, height), windowstyle::kTitled | windowstyle::kFullSizeContentView);
    window.setTitlebarAppearsTransparent(true);
    auto pane = loading ? std::make_shared<StatsPane>(ctx, log, logPath, Calendar("UTC0"), std::make_shared<HeldQueue>())
                        : std::make_shared<StatsPane>(ctx, log, logPath, Calendar("UTC0"));
    window.setContentView(pane);
    window.makeKeyAndOrderFront();
    UsageSnapshot snapshot;
    snapshot.weekPct = 40;
    snapshot.weekResetsAt = kNow + 2.5 * 86'400;
    pane->refresh(quota ? std::optional(snapshot) : std::nullopt);
    pane->paneDidAppear();
    if (range) pane->selectRange(*range);
    pane->selectMode(static_cast<StatsPane::Mode>(mode));
    loop.runUntilIdle();
    Presenter presenter(app);
    if (hover) {
      const Rect f = window.frame();
      presenter.moveMouse({f.minX() + hover->x, f.maxY() - hover->y});
      loop.advance(1.0);
    }
    if (auto written = presenter.writeWindowPng(window, out); !written) {
      std::fprintf(stderr, "render-stats: %s\n", written.error().message.c_str());
      status = 1;
    }
  }
  (void)files::removeTree(dir);
  return status;
}
