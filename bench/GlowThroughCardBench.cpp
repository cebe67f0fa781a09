// What a ring's glow costs to paint where a rounded card clips it: the glow
// of a line around a card of 380 × 280 points (radius 12) at scale 2,
// blurred as a breathing ring's (16 points), painted within the card as a
// toast's card holds what it draws. The mask comes from the shadow cache
// after the first frame, so an iteration is the painting alone.
//
//   GlowThroughCard/clip: 0 no clip; 1 the card's box (whole pixels);
//     2 the card's rounded outline, which cuts the glow at its four corners.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "platform/graphics/Path.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/ShadowCache.h"

namespace gp {
namespace {

constexpr double kScale = 2;
constexpr Rect kCard = Rect::make(10, 10, 380, 280);

void GlowThroughCard(benchmark::State& state) {
  const int clip = static_cast<int>(state.range(0));
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(400 * kScale), int(300 * kScale));
  cairo_t* cr = cairo_create(canvas);
  cairo_scale(cr, kScale, kScale);
  if (clip == 1) cairo_rectangle(cr, kCard.minX(), kCard.minY(), kCard.size.width, kCard.size.height);
  if (clip == 2) cairo::appendPath(cr, Path::roundedRect(kCard, 12));
  if (clip) cairo_clip(cr);
  ShadowCache cache;
  const Path ring = Path::roundedRect(kCard.insetBy(8, 8), 8);
  StrokeStyle stroke;
  stroke.lineWidth = 3;
  const Color glow = Color::rgb(0.95, 0.55, 0.2, 0.7);
  for (auto _ : state) {
    cairo::drawStrokeShadow(cr, ring, stroke, glow, 16, {0, 0}, &cache);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(canvas));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(canvas);
}
BENCHMARK(GlowThroughCard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
