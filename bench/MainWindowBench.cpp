// The main window's costs on the main thread, with 20 published sessions, a
// history of 40 folders and the Stats tab over a week of usage:
// - from making the window to its first frame drawn on the Sessions tab (the
//   whole view tree built, the list reloaded, laid out, every layer rendered),
//   what the first request to show it pays, and again after each rebuild;
// - a switch from the Sessions tab to another tab and its next frame (Recent
//   rebuilds its rows from the history; Stats brings its page up to date);
// - a moving frame of the Sessions tab with range(0) rows at work, at scale
//   range(1): the damage walk and the drawing of the parts that changed, as
//   the desktop's frame clock asks for them, without a display; with
//   range(2), each frame with caches as cold as a desktop leaves them; with
//   range(3), one row more needing its user and one watching (a beating
//   dot, an eye whose pupil darts).
//   Steadier than the desktop's own figures (no server, no scheduling), it
//   tells whether a change to the frame's own work helps;
// - the damage walk of those frames alone, on five rows at work or on a
//   mix of rows at work, needing the user and being looked at.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/settings/SessionStatus.h"
#include "app/shell/MainWindowController.h"
#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "bench/ShellBenchSupport.h"
#include "bench/ShownMainWindow.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/AnimationRate.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"

namespace gp {
namespace {

constexpr double kNow = 1'773'243'000;

struct MainDesk {
  ManualScheduler loop;
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  Presenter presenter{app};
  bench::BenchShell shell{app, loop, loop.wallClock(), 20};
  std::string dir;
  std::unique_ptr<ProjectHistory> history;
  EventsLog log;

  MainDesk() {
    loop.setWallTime(kNow);
    char dirTemplate[] = "/tmp/gp-bench-main-XXXXXX";
    dir = ::mkdtemp(dirTemplate);
    std::string text = "[";
    for (int i = 0; i < 40; ++i)
      text += std::string(i ? "," : "") + R"({"lastSeen":)" + std::to_string(kNow - i * 5000.0) +
              R"(,"path":"/home/me/src/project-)" + std::to_string(i) + "\"" + (i < 3 ? R"(,"pinned":true})" : "}");
    (void)files::writeAtomic(dir + "/projects.json", text + "]");
    std::string events;
    usagebench::LogGenerator gen(static_cast<std::int64_t>(kNow) - 7 * 86'400);
    while (gen.lastTs() < static_cast<std::int64_t>(kNow) - 1200) gen.task(events);
    (void)files::writeAtomic(dir + "/events.jsonl", events);
    history = std::make_unique<ProjectHistory>(dir, dir + "/none.json", loop.wallClock());
    (void)history->all();
    loop.runUntilIdle();
  }
  ~MainDesk() { (void)files::removeTree(dir); }

  std::unique_ptr<MainWindowController> make() {
    MainWindowPanes panes;
    panes.stats = [this](const PaneLinks&) {
      return std::make_shared<StatsPane>(shell.ctx, log, dir + "/events.jsonl", Calendar("UTC0"));
    };
    return std::make_unique<MainWindowController>(MainWindowController::Parts{
        shell.ctx, app, shell.model, *history, std::move(panes), Calendar("UTC0"), "/home/me"});
  }
  Image frame(MainWindowController& m) {
    m.window()->display();
    return presenter.renderWindow(*m.window());
  }
};

void BM_MainWindowFirstFrame(benchmark::State& state) {
  MainDesk d;
  for (auto _ : state) {
    auto m = d.make();
    m->reload(d.shell.rows, d.shell.usage);
    m->showTab(MainTab::sessions);
    m->showWindow();
    Image image = d.frame(*m);
    benchmark::DoNotOptimize(image);
    state.PauseTiming();
    m.reset();
    d.loop.runUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MainWindowTabSwitch(benchmark::State& state) {
  MainDesk d;
  auto m = d.make();
  m->reload(d.shell.rows, d.shell.usage);
  m->showWindow();
  const auto tab = static_cast<MainTab>(state.range(0));
  // The first visit of each tab is paid before the timing.
  m->showTab(tab);
  (void)d.frame(*m);
  for (auto _ : state) {
    state.PauseTiming();
    m->showTab(MainTab::sessions);
    (void)d.frame(*m);
    state.ResumeTiming();
    m->showTab(tab);
    Image image = d.frame(*m);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_MainWindowTabSwitch)->ArgName("tab")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The frame's time on the clock the vDSO reads: asking the kernel for the
// thread's own CPU time would enter it, and cool the caches, twice a frame.
double seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// One moving frame, in a function of its own: a profiler counts what the
// frames cost apart from the set-up (valgrind --toggle-collect='*movingFrame*').
[[gnu::noinline]] void movingFrame(View& root, Image& canvas, double t, const Renderer& renderer, AnimationDamage& damage) {
  root.drawInto(canvas, t, renderer, &damage, true);
}

void BM_MainWindowMovingFrames(benchmark::State& state) {
  MainDesk d;
  const double scale = double(state.range(1));
  ScreenInfo screen = d.server.screens().front();
  screen.scaleFactor = scale;
  d.server.setScreens({screen});
  auto m = d.make();
  bench::showWorkingRows(d.shell, *m, int(state.range(0)), state.range(3) != 0);
  m->showTab(MainTab::sessions);
  m->showWindow();
  d.loop.advance(2);
  Window& w = *m->window();
  const Rect frame = w.frame();
  Image canvas(int(frame.width() * scale), int(frame.height() * scale), scale);
  Renderer renderer;
  AnimationDamage damage;
  double t = d.loop.mediaClock().now();
  w.updateIfNeeded();
  w.rootView()->drawInto(canvas, t, renderer, &damage, false);
  // The frame clock ticks at 60 Hz: a frame falls on the tick at or after
  // the time the animations ask for.
  auto next = [&] {
    const double at = nextAnimationFrame(*w.rootView()->layer(), t).value_or(t + 1);
    return std::max(t + 1.0 / 60, std::ceil(at * 60 - 1e-9) / 60);
  };
  // On a desktop the program sleeps between frames, while other programs
  // pass through the caches: with range(2), 64 MB are written between
  // frames, and a frame finds nothing of its own there, as at 20 frames a
  // second on a busy machine. Only the frames' time counts.
  std::vector<char> others(state.range(2) ? size_t(64) << 20 : 0);
  int64_t frames = 0;
  double pixels = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < others.size(); i += 64) others[i] = char(frames);
    const double before = seconds();
    t = next();
    movingFrame(*w.rootView(), canvas, t, renderer, damage);
    state.SetIterationTime(seconds() - before);
    for (const Rect& r : damage.rects()) pixels += r.width() * r.height();
    ++frames;
  }
  state.counters["pixels_per_frame"] = frames ? pixels / double(frames) : 0;
}
BENCHMARK(BM_MainWindowMovingFrames)
    ->ArgNames({"working", "scale", "cold", "watched"})
    ->ArgsProduct({{1, 5}, {1, 2}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The damage walk alone, at the moving frames of the Sessions tab: with
// range(0) 0, five rows at work; with 1, as a desktop often shows them,
// three at work, one that needs the user (a beating dot and its sonar) and
// one the user went to look at (a watching eye), the rest idle. With
// range(1), caches as cold as a desktop leaves them. The walk finds what
// the frame must draw and makes the moving layers' presentations; the
// drawing itself is in MovingFrames.
void BM_MainWindowDamageWalk(benchmark::State& state) {
  MainDesk d;
  auto m = d.make();
  bench::showWorkingRows(d.shell, *m, state.range(0) ? 3 : 5);
  if (state.range(0)) {
    d.shell.rows[3].status = SessionStatus::needs;
    d.shell.rows[4].status = SessionStatus::checking;
    d.shell.model.update(d.shell.rows);
    d.shell.shell->published(d.shell.rows);
    m->reload(d.shell.rows, d.shell.usage);
  }
  m->showTab(MainTab::sessions);
  m->showWindow();
  d.loop.advance(2);
  Window& w = *m->window();
  const Rect frame = w.frame();
  Image canvas(int(frame.width()), int(frame.height()), 1);
  Renderer renderer;
  AnimationDamage damage;
  double t = d.loop.mediaClock().now();
  w.updateIfNeeded();
  const Layer& root = *w.rootView()->layer();
  damage.update(root, t, canvas, false, renderer.fonts());
  std::vector<char> others(state.range(1) ? size_t(64) << 20 : 0);
  int64_t frames = 0;
  double parts = 0, made = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < others.size(); i += 64) others[i] = char(frames);
    const double at = nextAnimationFrame(root, t).value_or(t + 1);
    t = std::max(t + 1.0 / 60, std::ceil(at * 60 - 1e-9) / 60);
    const double before = seconds();
    benchmark::DoNotOptimize(damage.update(root, t, canvas, false, renderer.fonts(), true));
    state.SetIterationTime(seconds() - before);
    parts += double(damage.rects().size());
    made += double(damage.presentations().size());
    ++frames;
  }
  state.counters["rects_per_frame"] = frames ? parts / double(frames) : 0;
  state.counters["presentations_per_frame"] = frames ? made / double(frames) : 0;
}
BENCHMARK(BM_MainWindowDamageWalk)
    ->ArgNames({"mixed", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

int main(int argc, char** argv) { return gp::bench::runKeepingFrameBuffers(argc, argv); }
