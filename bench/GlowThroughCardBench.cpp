// What a ring's glow costs to paint where a rounded card clips it: a card of
// 380 × 280 points (radius 12) holding the glow of a line around its edge,
// blurred as a breathing ring's (shadow radius 16), drawn at scale 2 on a
// kept canvas as a display draws a frame. The glow's mask comes from the
// renderer's shadow cache after the first frame, so a frame is mostly its
// painting.
//
//   GlowThroughCard/clip: 0 the card clips nothing; 1 the card clips to its
//     square box (whole pixels); 2 the card clips to its rounded outline,
//     which cuts the glow at its four corners.
//   GlowThroughCard/3: a toast's icon tile: a card of 360 × 72 points
//     (radius 12) and a ring of 40 × 40 near its left edge, whose glow
//     (shadow radius 10) the card cuts at its two left corners; the glow
//     blinks: its opacity changes each frame, as a tile ring's brackets do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {
namespace {

constexpr double kScale = 2;
constexpr Rect kCard = Rect::make(10, 10, 380, 280);

std::shared_ptr<Layer> glowInACard(int clip) {
  auto root = Layer::create();
  root->setFrame(Rect::make(0, 0, 400, 300));
  auto card = Layer::create();
  card->setFrame(kCard);
  card->cornerRadius = clip == 2 ? 12 : 0;
  card->masksToBounds = clip != 0;
  root->addSublayer(card);
  auto ring = ShapeLayer::create();
  ring->setFrame(Rect::ofSize(kCard.size));
  ring->path = Path::roundedRect(Rect::ofSize(kCard.size).insetBy(8, 8), 8);
  ring->fillColor = Color::clear();
  ring->strokeColor = Color::rgb(0.95, 0.55, 0.2);
  ring->lineWidth = 3;
  ring->shadowColor = ring->strokeColor;
  ring->shadowOpacity = 0.7;
  ring->shadowRadius = 16;
  ring->shadowOffset = {0, 0};
  card->addSublayer(ring);
  return root;
}

std::shared_ptr<Layer> iconTileInAToast(std::shared_ptr<ShapeLayer>& ring) {
  auto root = Layer::create();
  root->setFrame(Rect::make(0, 0, 400, 300));
  auto card = Layer::create();
  card->setFrame(Rect::make(10, 10, 360, 72));
  card->cornerRadius = 12;
  card->masksToBounds = true;
  root->addSublayer(card);
  ring = ShapeLayer::create();
  ring->setFrame(Rect::make(6, 16, 40, 40));
  ring->path = Path::roundedRect(Rect::ofSize({40, 40}).insetBy(2, 2), 8);
  ring->fillColor = Color::clear();
  ring->strokeColor = Color::rgb(0.3, 0.6, 1.0);
  ring->lineWidth = 2.5;
  ring->shadowColor = ring->strokeColor;
  ring->shadowOpacity = 0.8;
  ring->shadowRadius = 10;
  ring->shadowOffset = {0, 0};
  card->addSublayer(ring);
  return root;
}

void GlowThroughCard(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  std::shared_ptr<ShapeLayer> ring;
  const std::shared_ptr<Layer> root = kind == 3 ? iconTileInAToast(ring) : glowInACard(kind);
  Renderer renderer;
  Image canvas(int(400 * kScale), int(300 * kScale), kScale);
  int frame = 0;
  for (auto _ : state) {
    if (ring) ring->opacity = 0.4 + 0.05 * (frame++ % 10);
    std::fill_n(canvas.premultiplied(), std::size_t(canvas.width()) * std::size_t(canvas.height()), 0u);
    renderer.renderInto(canvas, *root, 0);
  }
}
BENCHMARK(GlowThroughCard)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
