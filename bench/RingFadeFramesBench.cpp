// What a frame costs in which a ring's glowing line only fades: the focus
// ring's corner brackets blinking, as a display draws them after the first
// frame (the damage walk, then only its parts drawn again on a kept canvas).
// The ring's snap inwards is over: every frame measured is one in which the
// brackets' opacity alone changed, at the ticks of their rate.
//
//   RingFadeFrames/kind/scale/cold:
//     kind 0: the ring window around a terminal (422 × 241 points, four
//       brackets, each a layer of its own, over nothing);
//     kind 1: the same ring around a toast's icon tile (one layer of
//       brackets), whose glow the toast card's rounded outline cuts.
//     cold 1: 64 MB are written between frames, so a frame finds nothing of
//       its own in the caches, as at 30 frames a second on a busy desktop.
//   The time is one frame's; pixels_per_frame the damaged pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/focusring/RingView.h"
#include "app/settings/Status.h"
#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/AnimationRate.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/ViewHost.h"
#include "tools/WidgetWorld.h"

namespace gp {
namespace {

constexpr Size kRingWindow{422, 241};
constexpr Size kToast{360, 72};
constexpr Rect kTile = Rect::make(14, 14, 44, 44);
constexpr double kTileMargin = 14;
// After the snap inwards (0.3 s): the brackets only blink from here on.
constexpr double kFadesFrom = 0.35;

struct FadingRing : WidgetWorld {
  ViewHost host{app.hostServices()};
  Renderer renderer;
  AnimationDamage damage;
  std::shared_ptr<View> root;
  Image canvas;
  double start = 0, lifetime = 0;

  FadingRing(int kind, double scale) {
    loop.advance(10);
    settings.setCaptionStyle(AppSettings::CaptionStyle::hidden);
    const Size size = kind == 0 ? kRingWindow : kToast;
    const Rect ringFrame = kind == 0 ? Rect::ofSize(kRingWindow) : kTile.insetBy(-kTileMargin, -kTileMargin);
    auto ring = std::make_shared<RingView>(
        ctx, RingView::Setup{.frame = ringFrame,
                            .margin = kind == 0 ? 24 : kTileMargin,
                            .accent = Status::accent(SessionStatus::needs, settings),
                            .style = AppSettings::RingStyle::corners});
    lifetime = ring->lifetime();
    start = ctx.mediaNow();
    if (kind == 0) {
      root = ring;
    } else {
      // The toast's card: a rounded outline that clips what it holds.
      root = std::make_shared<View>(Rect::ofSize(kToast));
      root->layer()->backgroundColor = Color::rgb(0.16, 0.16, 0.18).withAlpha(0.96);
      root->layer()->cornerRadius = 12;
      root->layer()->masksToBounds = true;
      auto tile = std::make_shared<View>(kTile);
      tile->layer()->backgroundColor = Color::rgb(0.3, 0.32, 0.36);
      tile->layer()->cornerRadius = 10;
      root->addSubview(tile);
      root->addSubview(ring);
    }
    host.setRootView(root);
    host.updateIfNeeded();
    canvas = Image(int(size.width * scale), int(size.height * scale), scale);
    root->drawInto(canvas, start + kFadesFrom, renderer, &damage, false);
  }
};

double seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// One frame, in a function of its own for a profiler
// (perf report --symbol-filter=fadeFrame, valgrind --toggle-collect).
[[gnu::noinline]] void fadeFrame(View& root, Image& canvas, double t, const Renderer& renderer,
                                 AnimationDamage& damage) {
  root.drawInto(canvas, t, renderer, &damage, true);
}

void RingFadeFrames(benchmark::State& state) {
  FadingRing r(int(state.range(0)), double(state.range(1)));
  // The frames the ring's rate asks for, over its blinking, again and again.
  const double first = r.start + kFadesFrom, last = r.start + r.lifetime - 0.05;
  double t = first;
  int64_t frames = 0, fades = 0;
  double pixels = 0;
  std::vector<char> others(state.range(2) ? size_t(64) << 20 : 0);
  for (auto _ : state) {
    for (size_t i = 0; i < others.size(); i += 64) others[i] = char(frames);
    const double at = nextAnimationFrame(*r.root->layer(), t).value_or(last + 1);
    t = at > last ? first : std::max(at, t + 1.0 / 60);
    const double before = seconds();
    fadeFrame(*r.root, r.canvas, t, r.renderer, r.damage);
    state.SetIterationTime(seconds() - before);
    for (const Rect& part : r.damage.rects()) pixels += part.width() * part.height();
    fades += r.damage.onlyFades() ? 1 : 0;
    ++frames;
  }
  state.counters["pixels_per_frame"] = frames ? pixels / double(frames) : 0;
  state.counters["fades_only"] = frames ? double(fades) / double(frames) : 0;
}
BENCHMARK(RingFadeFrames)
    ->ArgNames({"kind", "scale", "cold"})
    ->ArgsProduct({{0, 1}, {1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
