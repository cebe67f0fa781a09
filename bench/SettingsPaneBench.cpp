// The Settings tab in a 560 x 760 window: building the page and opening the
// tab up to its first frame (layout and the picture), coming back into view
// from another tab, a scroll step of 40 points up to the next frame, a
// display setting flipped with the list preview in view (its rows drawn
// again and flashed) and a restart of the ring styles card's preview.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/settingswindow/RingStylesCard.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "bench/WidgetDesk.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

struct Desk : bench::WidgetDesk {
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(&loop.mediaClock());
  DesktopServices services = makeSimulatedServices(desktop, loop);
  SettingsDeepLink deepLink;

  std::shared_ptr<SettingsPane> makePane() {
    return std::make_shared<SettingsPane>(
        ctx, SettingsPaneServices{app, deepLink, services.sounds.get(), services.accessibility.get(),
                                  services.workspace.get()});
  }
};

struct OpenTab {
  explicit OpenTab(Desk& desk) : window(desk.app, Rect::make(0, 0, 560, 760), windowstyle::kBorderless) {
    pane = desk.makePane();
    window.setContentView(pane);
    window.orderFront();
    pane->paneDidAppear();
    window.updateIfNeeded();
  }
  ~OpenTab() {
    pane->paneDidDisappear();
    window.close();
  }
  Window window;
  std::shared_ptr<SettingsPane> pane;
};

void BM_BuildSettingsPage(benchmark::State& state) {
  Desk desk;
  for (auto _ : state) benchmark::DoNotOptimize(desk.makePane());
}
BENCHMARK(BM_BuildSettingsPage)->Unit(benchmark::kMicrosecond);

void BM_OpenSettingsTabToFirstFrame(benchmark::State& state) {
  Desk desk;
  for (auto _ : state) {
    auto tab = std::make_unique<OpenTab>(desk);
    benchmark::DoNotOptimize(tab->window.render());
    state.PauseTiming();
    tab.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSettingsTabToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BackIntoViewToNextFrame(benchmark::State& state) {
  Desk desk;
  OpenTab tab(desk);
  tab.pane->scrollView().contentView().scrollToPoint({0, 900});
  for (auto _ : state) {
    tab.pane->paneDidDisappear();
    tab.pane->paneDidAppear();  // back to the top
    tab.window.updateIfNeeded();
    benchmark::DoNotOptimize(tab.window.render());
    state.PauseTiming();
    tab.pane->scrollView().contentView().scrollToPoint({0, 900});
    tab.window.updateIfNeeded();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BackIntoViewToNextFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollStepToNextFrame(benchmark::State& state) {
  Desk desk;
  OpenTab tab(desk);
  ClipView& clip = tab.pane->scrollView().contentView();
  const double end = tab.pane->page().frame().size.height - clip.bounds().size.height;
  double y = 0;
  for (auto _ : state) {
    y = y + 40 > end ? 0 : y + 40;
    clip.scrollToPoint({0, y});
    tab.window.updateIfNeeded();
    benchmark::DoNotOptimize(tab.window.render());
  }
  state.counters["pageHeight"] = tab.pane->page().frame().size.height;
}
BENCHMARK(BM_ScrollStepToNextFrame)->Unit(benchmark::kMillisecond);

void BM_DisplaySettingFlipToNextFrame(benchmark::State& state) {
  Desk desk;
  OpenTab tab(desk);
  tab.pane->scrollToSection(2);  // the list preview in view
  desk.loop.advance(1);
  tab.window.updateIfNeeded();
  bool on = desk.settings.showModelLabel();
  for (auto _ : state) {
    on = !on;
    desk.settings.setShowModelLabel(on);  // heard by the preview, drawn and flashed
    desk.loop.runUntilIdle();
    tab.window.updateIfNeeded();
    benchmark::DoNotOptimize(tab.window.render());
  }
}
BENCHMARK(BM_DisplaySettingFlipToNextFrame)->Unit(benchmark::kMillisecond);

void BM_RingPreviewRestartToNextFrame(benchmark::State& state) {
  Desk desk;
  OpenTab tab(desk);
  tab.pane->scrollToSection(3);  // the ring styles card in view
  desk.loop.advance(1);
  tab.window.updateIfNeeded();
  auto& card = static_cast<RingStylesCard&>(*tab.pane->slot(SettingsSlot::ringStyles).card());
  const std::vector<SessionStatus> statuses{SessionStatus::working, SessionStatus::needs, SessionStatus::paused};
  std::size_t i = 0;
  for (auto _ : state) {
    card.pickStatus(statuses[i++ % statuses.size()]);  // a new ring view in place of the old
    tab.window.updateIfNeeded();
    benchmark::DoNotOptimize(tab.window.render());
  }
}
BENCHMARK(BM_RingPreviewRestartToNextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp
BENCHMARK_MAIN();
