// The emoji picker and the list's drops: a catalogue search per keystroke,
// the picker's grid rebuilt for a keystroke and for the full category view
// (649 cells) with the display turn, opening and closing the picker, and a
// session dropped in a 50-row list (order stored, list rebuilt).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/shell/EmojiCatalog.h"
#include "app/shell/EmojiIconPicker.h"
#include "app/shell/EmojiPicker.h"
#include "app/shell/ReorderCoordinator.h"
#include "app/shell/SessionListView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/DraggingSession.h"
#include "platform/ui/Window.h"
#include "bench/WidgetDesk.h"
#include "tools/SampleSessions.h"

namespace gp {
namespace {

struct Desk : bench::WidgetDesk {
  Desk() { loop.setWallTime(1'750'000'000); }
  void turn() { loop.runUntilIdle(); }
};

void BM_CatalogSearch(benchmark::State& state) {
  const std::vector<std::string> queries{"", "star", "heart on", "zzqx", "f"};
  const std::string& q = queries[static_cast<size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(EmojiCatalog::search(q));
  state.SetLabel("'" + q + "'");
}
BENCHMARK(BM_CatalogSearch)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A keystroke in the search field: the query changes and the grid is built
// anew for its results, then laid out and displayed.
void BM_PickerKeystroke(benchmark::State& state) {
  Desk d;
  EmojiPicker picker(d.ctx);
  picker.present(Rect::make(200, 600, 22, 22), {});
  d.turn();
  EmojiIconPicker& c = *picker.activeController();
  const std::vector<std::string> steps{"c", "ca", "cat", "ca"};
  size_t k = 0;
  for (auto _ : state) {
    c.search().setStringValue(steps[k++ % steps.size()]);
    c.searchChanged();
    d.turn();
  }
}
BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMicrosecond);

// Clearing the query: every category again, 649 cells and 10 titles.
void BM_PickerFullRebuild(benchmark::State& state) {
  Desk d;
  d.settings.setRecentEmojis({"🚀", "🦊", "🔥"});
  EmojiPicker picker(d.ctx);
  picker.present(Rect::make(200, 600, 22, 22), {});
  d.turn();
  EmojiIconPicker& c = *picker.activeController();
  for (auto _ : state) {
    c.search().setStringValue("");
    c.searchChanged();
    d.turn();
  }
}
BENCHMARK(BM_PickerFullRebuild)->Unit(benchmark::kMillisecond);

void BM_PickerOpenAndClose(benchmark::State& state) {
  Desk d;
  EmojiPicker picker(d.ctx);
  for (auto _ : state) {
    picker.present(Rect::make(200, 600, 22, 22), {});
    d.turn();
    picker.dismiss();
  }
}
BENCHMARK(BM_PickerOpenAndClose)->Unit(benchmark::kMillisecond);

// One session of a 50-row list dropped at the end of its group, as the
// table's drop hands it over: the order is stored and the list rebuilt.
void BM_DropOneSessionFiftyRows(benchmark::State& state) {
  Desk d;
  ListModel model(d.settings, d.loop.wallClock());
  const std::vector<SessionRow> rows = sample::sessions(50, d.loop.wallNow());
  Window window(d.app, Rect::make(100, 100, 384, 460), windowstyle::kBorderless);
  auto list = std::make_shared<SessionListView>(d.ctx, model);
  window.setContentView(list);
  window.orderFront();
  list->reload(rows);
  d.turn();
  auto source = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  list->addSubview(source);
  int sessionRow = 1;
  ReorderTableView& table = list->tableView();
  for (auto _ : state) {
    DraggingItem item;
    item.item.setString(kReorderPasteboardType, list->dragToken(sessionRow));
    item.draggingFrame = Rect::make(0, 0, 10, 10);
    DraggingSession* drag = DraggingSession::begin(*source, {item}, Event::mouse(EventType::LeftMouseDown, {5, 5}),
                                                   nullptr);
    const Rect end = table.rectOfRow(sessionRow + 2);
    drag->drop(window.convertPointToScreen(table.convertPointTo({end.midX(), end.minY() + 2}, nullptr)));
    d.app.endDraggingSession();
    d.turn();
  }
}
BENCHMARK(BM_DropOneSessionFiftyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
