// The shell's costs on the main thread:
// - the status capsule drawn from four segments at 2× (what every 0.1 s
//   pulse step pays while a session works), and an update whose capsule did
//   not change (what every other refresh pays);
// - from the toggle that opens the popover, with 20 published rows, to its
//   first frame drawn: the refresh request, the content reloaded, the anchor
//   placed, the window shown and laid out, and every layer rendered.
#include <benchmark/benchmark.h>

#include "app/shell/StatusCapsule.h"
#include "bench/ShellBenchSupport.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

struct ShellDesk {
  ManualScheduler loop;
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  bench::BenchShell shell{app, loop, loop.wallClock(), 20};
  ShellDesk() { loop.runUntilIdle(); }
};

void BM_CapsuleRender(benchmark::State& state) {
  ShellDesk d;
  const auto segs = menuSegments(bench::sessionRows(23), d.shell.settings);
  std::int64_t step = 0;
  for (auto _ : state) {
    Image image = renderCapsule(segs, ++step, Appearance::Light, 2);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_CapsuleRender)->Unit(benchmark::kMicrosecond);

void BM_CapsuleUpdateUnchanged(benchmark::State& state) {
  ShellDesk d;
  for (auto _ : state) d.shell.shell->published(d.shell.rows);
}
BENCHMARK(BM_CapsuleUpdateUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ToggleOpenToFirstPopoverFrame(benchmark::State& state) {
  ShellDesk d;
  AppShell& shell = *d.shell.shell;
  for (auto _ : state) {
    shell.togglePopover();
    Window* window = shell.popover().popover().window();
    window->display();
    Image frame = d.presenter.renderWindow(*window);
    benchmark::DoNotOptimize(frame);
    state.PauseTiming();
    shell.togglePopover();
    d.loop.runUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ToggleOpenToFirstPopoverFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp

int main(int argc, char** argv) { return gp::bench::runKeepingFrameBuffers(argc, argv); }
