// What an animating focus ring costs to draw. A ring view in the panel of a
// terminal pane of 800 × 400 points (ring 828 × 410, panel 876 × 458), drawn
// the way the X11 desktop draws an animating window: one kept canvas cleared
// and drawn over by one kept renderer each frame.
//
//   RingFrame/style/scale: one frame in the middle of the animation.
//   RingAnimationSecond/style/scale: the frames of one second of animation
//     at 60 frames a second, spread over the ring's whole lifetime; the time
//     of one iteration is the share of a core the ring takes while it runs
//     (10 ms = 1 %).
//   RingFrameNewShape/scale: a frame whose glow must be blurred anew.
//
// Styles by their setting's order: 1 breath, 2 ripple, 3 sweep, 4 corners,
// 5 converge, 6 neon, 7 ants; 8 is breath with a title-bar caption.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/focusring/RingView.h"
#include "app/settings/Status.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/ViewHost.h"
#include "tools/WidgetWorld.h"

namespace gp {
namespace {

constexpr Size kPanel{876, 458};
constexpr int kFramesPerSecond = 60;
constexpr int kCaptioned = 8;

struct RingPanel : WidgetWorld {
  ViewHost host{app.hostServices()};
  Renderer renderer;
  Image canvas;
  double start = 0;
  double lifetime = 0;

  RingPanel(int style, double scale) {
    loop.advance(10);
    const bool captioned = style == kCaptioned;
    settings.setCaptionStyle(captioned ? AppSettings::CaptionStyle::titlebar : AppSettings::CaptionStyle::hidden);
    auto view = std::make_shared<RingView>(
        ctx, RingView::Setup{.frame = Rect::ofSize(kPanel),
                            .accent = Status::accent(SessionStatus::needs, settings),
                            .style = static_cast<AppSettings::RingStyle>(captioned ? 1 : style),
                            .caption = {"glimmerpod", "Ring the terminal", BadgeMode::of(BadgeMode::Kind::vscode)}});
    lifetime = view->lifetime();
    start = ctx.mediaNow();
    host.setRootView(view);
    canvas = Image(static_cast<int>(kPanel.width * scale), static_cast<int>(kPanel.height * scale), scale);
  }

  void frame(double t) {
    std::fill_n(canvas.premultiplied(), size_t(canvas.width()) * canvas.height(), 0u);
    host.renderInto(canvas, start + t, renderer);
  }
};

void args(benchmark::internal::Benchmark* b) {
  for (int style = 1; style <= kCaptioned; ++style)
    for (int scale : {1, 2}) b->Args({style, scale});
}

void RingFrame(benchmark::State& state) {
  RingPanel p(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
  p.frame(1.0);  // the first frame warms the caches
  for (auto _ : state) p.frame(1.0);
}
BENCHMARK(RingFrame)->Apply(args)->Unit(benchmark::kMillisecond);

void RingAnimationSecond(benchmark::State& state) {
  RingPanel p(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
  const double frames = p.lifetime * kFramesPerSecond;
  double phase = 0;
  for (auto _ : state) {
    // 60 frames that sample the whole run evenly, at other times in every
    // iteration, so frames whose shapes move are never drawn twice.
    for (int i = 0; i < kFramesPerSecond; ++i) p.frame((i + phase) * p.lifetime / kFramesPerSecond);
    phase = std::fmod(phase + 0.381966, 1.0);
  }
  state.counters["frames_per_run"] = frames;
}
BENCHMARK(RingAnimationSecond)->Apply(args)->Unit(benchmark::kMillisecond);

// A frame whose ring has a shape not drawn before (the breath's snap inwards
// during its first 0.22 s): its glow is blurred anew.
void RingFrameNewShape(benchmark::State& state) {
  RingPanel p(1, static_cast<double>(state.range(0)));
  double t = 0.01;
  for (auto _ : state) {
    p.frame(t);
    t = t < 0.2 ? t + 0.0001 : 0.01;
  }
}
BENCHMARK(RingFrameNewShape)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
