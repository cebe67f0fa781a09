// The session list at popover size over made-up sessions: a refresh in which
// one value of 50 rows changed (key, table reload, reconfigured cells and the
// display turn), full rebuilds of 50 rows with every cell on screen (cells
// reused after a settings change, and all made new), and scrolling a
// 200-row list one frame at a time, drawn as the desktop draws a window.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/shell/SessionListView.h"
#include "bench/WidgetDesk.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/ViewHost.h"
#include "tools/SampleSessions.h"

namespace gp {
namespace {

struct ListHost : bench::WidgetDesk {
  ListModel model{settings, loop.wallClock()};
  ViewHost host{app.hostServices()};
  std::vector<SessionRow> rows;
  std::shared_ptr<SessionListView> list;

  ListHost(int sessions, double height) {
    loop.setWallTime(1'750'000'000);
    rows = sample::sessions(sessions, loop.wallNow());
    model.toggleAgentExpanded(rows[1].tty);
    list = makeList(height);
  }
  std::shared_ptr<SessionListView> makeList(double height) {
    auto l = std::make_shared<SessionListView>(ctx, model);
    l->setFrame(Rect::make(0, 0, 384, height));
    host.setRootView(l);
    l->reload(rows);
    turn();
    return l;
  }
  void turn() {
    app.displayCycle().runTurn();
    host.updateIfNeeded();
  }
};

void BM_ReloadFiftyRowsOneValueChanged(benchmark::State& state) {
  ListHost h(50, 460);
  int k = 0;
  for (auto _ : state) {
    SessionRow& r = h.rows[static_cast<size_t>(k++ % 50)];
    r.workSec += 60;  // the shown minutes move on
    h.list->reload(h.rows);
    h.turn();
  }
}
BENCHMARK(BM_ReloadFiftyRowsOneValueChanged)->Unit(benchmark::kMicrosecond);

void BM_ReloadFiftyRowsNothingChanged(benchmark::State& state) {
  ListHost h(50, 460);
  for (auto _ : state) {
    h.list->reload(h.rows);
    h.turn();
  }
}
BENCHMARK(BM_ReloadFiftyRowsNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_RebuildFiftyRowsAfterASettingsChange(benchmark::State& state) {
  ListHost h(50, static_cast<double>(state.range(0)));  // 460: the popover's list; 3000: every row has its cell
  bool on = true;
  for (auto _ : state) {
    on = !on;
    h.settings.setShowModelLabel(on);
    h.turn();
  }
}
BENCHMARK(BM_RebuildFiftyRowsAfterASettingsChange)->Arg(460)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_BuildFiftyRowsAllOnScreenWithNewCells(benchmark::State& state) {
  ListHost h(50, 3000);
  for (auto _ : state) h.list = h.makeList(3000);
}
BENCHMARK(BM_BuildFiftyRowsAllOnScreenWithNewCells)->Unit(benchmark::kMicrosecond);

void BM_ScrollTwoHundredRowsOneFrame(benchmark::State& state) {
  ListHost h(200, 460);
  ClipView& clip = h.list->scrollView().contentView();
  Renderer renderer;
  Image frame(384 * 2, 460 * 2, 2);
  double y = 0;
  const double maxY = h.list->contentHeight() - 460;
  for (auto _ : state) {
    y += 37;
    if (y > maxY) y = 0;
    clip.scrollToPoint({0, y});
    h.list->tableView().syncHoverToPointer();
    h.turn();
    h.host.renderInto(frame, h.loop.mediaClock().now(), renderer);
  }
}
BENCHMARK(BM_ScrollTwoHundredRowsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
