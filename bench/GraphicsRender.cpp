// Rendering cost of a window-sized layer tree: 460 × 560 points at 2×,
// about 300 layers of the kinds the session list uses (cards with shadows,
// gradient bands, outlines, status dots with looping animations, text).
// Goal: one frame in under 30 ms.
// BM_RenderTypingRowsParts: range(0) session rows at work, each with three
// typing dots that wave in turn and fade as they rise, by a title, at the
// scale range(1), drawn frame after frame as a display does: only the damaged
// parts, over kept pictures of what lies still. It counts the CPU time a
// frame of those parts takes (cpu_us_per_frame): drawing what moves is a
// fixed cost a frame, and this is where it shows without an X server.
// BM_FrameWalkOfLargeTree: what a frame that only carries animations on
// costs before any drawing (finding the damage and the next frame's time) in
// a tree of about 3,300 layers with range(0) groups of waving dots deep
// inside: it should follow what moves, not the size of the tree
// (cpu_us_per_frame).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/AnimationGroup.h"
#include "platform/graphics/AnimationRate.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/SymbolCatalog.h"
#include "platform/graphics/TextLayer.h"
#include "tests/graphics/WavingDots.h"

namespace {

using namespace gp;

constexpr double kWidth = 460, kHeight = 560;

std::shared_ptr<Layer> windowTree(int* count) {
  auto root = Layer::create();
  root->setFrame(Rect::make(0, 0, kWidth, kHeight));
  root->backgroundColor = Color::rgb(0.96, 0.95, 0.93);
  *count = 1;
  auto add = [&](const std::shared_ptr<Layer>& parent, std::shared_ptr<Layer> l) {
    parent->addSublayer(l);
    ++*count;
    return l;
  };
  const Color accents[] = {Color::rgb(1, 0.42, 0.2), Color::rgb(0.3, 0.6, 1), Color::rgb(0.35, 0.8, 0.45),
                           Color::rgb(0.7, 0.5, 1)};
  for (int row = 0; row < 19; ++row) {
    double y = kHeight - 12 - (row + 1) * 28.5;
    Rect frame = Rect::make(12, y, kWidth - 24, 26);
    Color accent = accents[row % 4];

    auto card = add(root, Layer::create());
    card->setFrame(frame);
    card->shadowOpacity = 0.12;
    card->shadowRadius = 6;
    card->shadowOffset = {0, -2};
    card->shadowPath = Path::roundedRect(Rect::ofSize(frame.size), 10, kAllCorners, CornerCurve::Continuous);

    // A counter-glow: a second, softer shadow above the card.
    auto glow = add(card, Layer::create());
    glow->setFrame(Rect::ofSize(frame.size));
    glow->shadowColor = Color::white(1);
    glow->shadowOpacity = 0.5;
    glow->shadowRadius = 4;
    glow->shadowOffset = {0, 1};
    glow->shadowPath = card->shadowPath;

    auto fill = add(card, Layer::create());
    fill->setFrame(Rect::ofSize(frame.size));
    fill->backgroundColor = Color::white(1);
    fill->cornerRadius = 10;
    fill->cornerCurve = CornerCurve::Continuous;
    fill->masksToBounds = true;

    auto band = std::static_pointer_cast<GradientLayer>(add(card, GradientLayer::create()));
    band->setFrame(Rect::ofSize(frame.size));
    band->colors = {accent.withAlpha(0.16), accent.withAlpha(0.04)};
    band->startPoint = {0.5, 1};
    band->endPoint = {0.5, 0};
    band->cornerRadius = 10;
    band->masksToBounds = true;

    auto rim = add(card, Layer::create());
    rim->setFrame(Rect::make(10, frame.height() - 1, frame.width() - 20, 1));
    rim->backgroundColor = Color::white(1, 0.6);

    auto divider = std::static_pointer_cast<ShapeLayer>(add(card, ShapeLayer::create()));
    divider->setFrame(Rect::ofSize(frame.size));
    divider->path = Path().moveTo({0.5, 0.5}).lineTo({frame.width() - 0.5, 0.5});
    divider->strokeColor = Color::white(0, 0.06);
    divider->fillColor = Color::clear();

    auto border = std::static_pointer_cast<ShapeLayer>(add(card, ShapeLayer::create()));
    border->setFrame(Rect::ofSize(frame.size));
    border->path = Path::roundedRect(Rect::ofSize(frame.size).insetBy(0.5, 0.5), 9.5);
    border->fillColor = Color::clear();
    border->strokeColor = Color::white(0, 0.08);

    auto dot = add(card, Layer::create());
    dot->setFrame(Rect::make(10, 7.5, 11, 11));
    dot->cornerRadius = 5.5;
    dot->backgroundColor = accent;
    dot->shadowColor = accent;
    dot->shadowOpacity = 1;
    dot->shadowRadius = 4;
    dot->shadowOffset = {0, 0};
    dot->shadowPath = Path::ellipse(Rect::make(0, 0, 11, 11));
    AnimationGroup pulse;
    pulse.add(BasicAnimation::fromTo("transform.scale", 0.5, 1.0, 0));
    pulse.add(BasicAnimation::fromTo("shadowRadius", 1.5, 10.0, 0));
    pulse.add(BasicAnimation::fromTo("opacity", 0.45, 1.0, 0));
    pulse.duration = 1.4;
    pulse.autoreverses = true;
    pulse.repeatCount = kRepeatForever;
    pulse.timingFunction = TimingFunction::easeInEaseOut();
    dot->addAnimation(pulse, "pulse", 1);

    auto title = std::static_pointer_cast<TextLayer>(add(card, TextLayer::create()));
    title->setFrame(Rect::make(30, 5, 165, 16));
    title->string = row % 3 == 0 ? "glimmerpod · 重构渲染层" : "project-" + std::to_string(row) + " · refactor";
    title->font = FontDescriptor::system(12, FontWeight::Semibold);
    title->truncationMode = TruncationMode::Tail;

    auto meta = std::static_pointer_cast<TextLayer>(add(card, TextLayer::create()));
    meta->setFrame(Rect::make(244, 6, 90, 14));
    meta->string = "⏱ 12m\t◆ 48k";
    meta->font = FontDescriptor::monospacedDigit(9.5, FontWeight::Medium);
    meta->foregroundColor = Color::white(0.3);

    auto pill = add(card, Layer::create());
    pill->setFrame(Rect::make(340, 4, 56, 18));
    pill->cornerRadius = 9;
    pill->backgroundColor = accent.withAlpha(0.18);
    auto pillText = std::static_pointer_cast<TextLayer>(add(pill, TextLayer::create()));
    pillText->setFrame(Rect::make(0, 2, 56, 14));
    pillText->string = "working";
    pillText->alignment = TextAlignment::Center;
    pillText->font = FontDescriptor::system(10, FontWeight::Semibold);
    pillText->foregroundColor = accent;

    auto chip = add(card, Layer::create());
    chip->setFrame(Rect::make(200, 6, 34, 14));
    chip->cornerRadius = 4;
    chip->borderWidth = 1;
    chip->borderColor = accent.withAlpha(0.4);
    auto chipText = std::static_pointer_cast<TextLayer>(add(chip, TextLayer::create()));
    chipText->setFrame(Rect::make(0, 1, 34, 12));
    chipText->string = "opus";
    chipText->alignment = TextAlignment::Center;
    chipText->font = FontDescriptor::system(9, FontWeight::Medium);

    auto bar = add(card, Layer::create());
    bar->setFrame(Rect::make(404, 10, 20, 6));
    bar->cornerRadius = 3;
    bar->backgroundColor = Color::white(0, 0.08);
    auto barFill = add(bar, Layer::create());
    barFill->setFrame(Rect::make(0, 0, 8 + row % 12, 6));
    barFill->cornerRadius = 3;
    barFill->backgroundColor = accent;
  }
  // The tab bar along the bottom: symbol images over labels.
  auto tabs = add(root, Layer::create());
  tabs->setFrame(Rect::make(0, 0, kWidth, 10));
  tabs->backgroundColor = Color::white(1, 0.9);
  const char* symbols[] = {"display", "chart.bar", "clock.arrow.circlepath", "gearshape"};
  for (int i = 0; i < 4; ++i) {
    auto icon = add(tabs, Layer::create());
    icon->setFrame(Rect::make(60 + i * 100, 2, 8, 8));
    icon->contents = std::make_shared<Image>(*SymbolCatalog::standard().image(symbols[i], {12}, 2));
    icon->contentsScale = 2;
    icon->contentsGravity = ContentsGravity::Center;
  }
  return root;
}

void BM_RenderWindowTree(benchmark::State& state) {
  int count = 0;
  auto root = windowTree(&count);
  Renderer renderer;
  Image target(static_cast<int>(kWidth * 2), static_cast<int>(kHeight * 2), 2);
  double t = 10;
  for (auto _ : state) {
    renderer.renderInto(target, *root, t, {.background = Color::white(1)});
    t += 1.0 / 60;
    benchmark::DoNotOptimize(target.premultiplied());
  }
  state.counters["layers"] = count;
}
BENCHMARK(BM_RenderWindowTree)->Unit(benchmark::kMillisecond);

void BM_PresentationOfTree(benchmark::State& state) {
  int count = 0;
  auto root = windowTree(&count);
  double t = 10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(root->presentation(t));
    t += 1.0 / 60;
  }
  state.counters["layers"] = count;
}
BENCHMARK(BM_PresentationOfTree)->Unit(benchmark::kMicrosecond);

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Rows as the session list shows them at work: a card, a title and three
// typing dots with their glow, in a window of ten rows.
std::shared_ptr<Layer> typingRows(int working) {
  auto root = Layer::create();
  root->setFrame(Rect::make(0, 0, kWidth, 400));
  root->backgroundColor = Color::rgb(0.96, 0.95, 0.93);
  const Color accent = Color::rgb(1, 0.42, 0.2);
  for (int row = 0; row < 10; ++row) {
    auto card = Layer::create();
    card->setFrame(Rect::make(12, 400 - 12 - (row + 1) * 38, kWidth - 24, 34));
    card->backgroundColor = Color::white(1);
    card->cornerRadius = 10;
    card->shadowOpacity = 0.12;
    card->shadowRadius = 6;
    card->shadowOffset = {0, -2};
    card->shadowPath = Path::roundedRect(Rect::ofSize(card->bounds.size), 10);
    root->addSublayer(card);
    auto title = TextLayer::create();
    title->setFrame(Rect::make(36, 9, 300, 16));
    title->string = "project-" + std::to_string(row) + " · keep every comment in place";
    title->font = FontDescriptor::system(12, FontWeight::Semibold);
    card->addSublayer(title);
    if (row >= working) continue;
    auto typing = Layer::create();
    typing->setFrame(Rect::make(14, 11.5, 11, 11));
    card->addSublayer(typing);
    (void)testing::addWavingDots(*typing, accent, row * 0.05, 20);
  }
  return root;
}

void BM_RenderTypingRowsParts(benchmark::State& state) {
  const double scale = double(state.range(1));
  auto root = typingRows(int(state.range(0)));
  const FontCatalog fonts = FontCatalog::installed();
  Renderer renderer(fonts);
  AnimationDamage damage;
  Image canvas(int(kWidth * scale), int(400 * scale), scale);
  RenderOptions whole;
  whole.keepTree = true;
  double t = 0;
  damage.update(*root, t, canvas, false, fonts);
  renderer.renderInto(canvas, *root, t, whole);
  RenderOptions parts = whole;
  parts.onlyAnimationsChanged = true;
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // A frame at 20 a second, as the dots ask, whatever its damage.
    t += 1.0 / 20;
    const double before = cpuSeconds();
    if (!damage.update(*root, t, canvas, false, fonts).isEmpty()) {
      parts.regions = damage.rects();
      renderer.renderInto(canvas, *root, t, parts);
    }
    cpu += cpuSeconds() - before;
    // GP_BENCH_SHOT=prefix: the canvas after 200 frames, which do not depend
    // on how fast they were drawn, to hold against another build's.
    if (++frames == 200)
      if (const char* shot = std::getenv("GP_BENCH_SHOT"))
        (void)canvas.writePng(std::string(shot) + "-typing-" + std::to_string(state.range(0)) + "-" +
                              std::to_string(state.range(1)) + ".png");
    benchmark::DoNotOptimize(canvas.premultiplied());
  }
  state.counters["cpu_us_per_frame"] = frames ? cpu / double(frames) * 1e6 : 0;
}
BENCHMARK(BM_RenderTypingRowsParts)
    ->ArgNames({"working", "scale"})
    ->Args({1, 1})
    ->Args({5, 1})
    ->Args({1, 2})
    ->Args({5, 2})
    ->Unit(benchmark::kMicrosecond);

// Eight panes of forty groups of ten still layers; the first `moving`
// groups of the first pane hold three waving dots each.
std::shared_ptr<Layer> largeTree(int moving) {
  auto root = Layer::create();
  root->setFrame(Rect::make(0, 0, kWidth, kHeight));
  for (int p = 0; p < 8; ++p) {
    auto pane = Layer::create();
    pane->setFrame(Rect::make(0, 0, kWidth, kHeight));
    pane->hidden = p > 0;  // panes of other tabs
    root->addSublayer(pane);
    for (int g = 0; g < 40; ++g) {
      auto group = Layer::create();
      group->setFrame(Rect::make(10, kHeight - 14 * (g + 1), kWidth - 20, 13));
      pane->addSublayer(group);
      for (int k = 0; k < 10; ++k) {
        auto leaf = Layer::create();
        leaf->setFrame(Rect::make(30 + 40 * k, 1, 36, 11));
        leaf->backgroundColor = Color::white(0.9);
        group->addSublayer(leaf);
      }
      if (p == 0 && g < moving) {
        auto typing = Layer::create();
        typing->setFrame(Rect::make(2, 1, 11, 11));
        group->insertSublayer(typing, 5);
        (void)testing::addWavingDots(*typing, Color::rgb(1, 0.42, 0.2), g * 0.05);
      }
    }
  }
  return root;
}

void BM_FrameWalkOfLargeTree(benchmark::State& state) {
  auto root = largeTree(int(state.range(0)));
  const FontCatalog fonts = FontCatalog::installed();
  AnimationDamage damage;
  Image canvas(int(kWidth), int(kHeight), 1);
  double t = 0;
  damage.update(*root, t, canvas, false, fonts);
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    const double before = cpuSeconds();
    benchmark::DoNotOptimize(damage.update(*root, t, canvas, false, fonts, true));
    benchmark::DoNotOptimize(nextAnimationFrame(*root, t));
    cpu += cpuSeconds() - before;
    ++frames;
  }
  state.counters["cpu_us_per_frame"] = frames ? cpu / double(frames) * 1e6 : 0;
}
BENCHMARK(BM_FrameWalkOfLargeTree)->ArgName("moving")->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
