// Turns of the display cycle over a list-sized window: 40 agent rows (each a
// card slice, a timeline, four labels, a tag, the usage columns and a status
// capsule: about 15 views and 40 layers a row). A refresh that configures
// every row again, an appearance change that redisplays everything, and a
// turn with nothing to do.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/widgets/AgentCell.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/ViewHost.h"

namespace gp {
namespace {

constexpr int kRows = 40;

struct ListWindow {
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, "/nonexistent-glimmerpod-bench", [] {
                         return std::vector<std::string>{"en-US"};
                       }};
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  WidgetContext ctx{settings, loop.wallClock(), app};
  ViewHost host{app.hostServices()};
  std::shared_ptr<View> list = std::make_shared<View>(Rect::make(0, 0, 440, kRows * 46));
  std::vector<std::shared_ptr<AgentCell>> cells;
  AppSettings::ScopedShared shared{settings};

  ListWindow() {
    list->setFlipped(true);
    for (int i = 0; i < kRows; ++i) {
      auto cell = std::make_shared<AgentCell>(ctx, "agent");
      cell->setFrame(Rect::make(0, i * 46.0, 440, 46));
      list->addSubview(cell);
      cells.push_back(cell);
    }
    host.setRootView(list);
    configure(0);
    loop.runUntilIdle();
  }

  void configure(int round) {
    for (int i = 0; i < kRows; ++i) {
      AgentInfo a;
      a.id = "a" + std::to_string(i);
      a.type = i % 3 ? "worker-explore" : "general-purpose";
      a.desc = "Survey the layout code";
      a.start = loop.wallNow() - 100 - i - round;
      a.end = i % 2 ? 0 : loop.wallNow() - 5;
      a.tokens = 12'000 + 100 * i + round;
      a.step = "Reading src/app";
      cells[i]->configure(a, SessionStatus::working, "Opus", i == 0, i == kRows - 1, i == kRows - 1);
    }
  }
};

void BM_TurnAfterEveryRowIsConfiguredAgain(benchmark::State& state) {
  ListWindow w;
  int round = 0;
  for (auto _ : state) {
    w.configure(++round % 7);
    w.app.displayCycle().runTurn();
  }
}
BENCHMARK(BM_TurnAfterEveryRowIsConfiguredAgain)->Unit(benchmark::kMicrosecond);

void BM_TurnAfterAnAppearanceChange(benchmark::State& state) {
  ListWindow w;
  bool dark = false;
  for (auto _ : state) {
    dark = !dark;
    w.host.setAppearance(dark ? Appearance::Dark : Appearance::Light);
    w.app.displayCycle().runTurn();
  }
}
BENCHMARK(BM_TurnAfterAnAppearanceChange)->Unit(benchmark::kMicrosecond);

void BM_TurnWithNothingMarked(benchmark::State& state) {
  ListWindow w;
  for (auto _ : state) w.app.displayCycle().runTurn();
}
BENCHMARK(BM_TurnWithNothingMarked)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
