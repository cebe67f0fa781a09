// Constraint layout of a window-sized tree: 150 views and 600 constraints
// (30 cards of five views and twenty constraints each), solved and laid out
// from scratch, and re-solved after one constant changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace gp {
namespace {

class TextLike : public View {
 public:
  explicit TextLike(Size s) : size_(s) { setTranslatesAutoresizingMaskIntoConstraints(false); }
  Size intrinsicContentSize() const override { return size_; }
  // A height of 17 gives a baseline at 13.6. No constraint in build() refers to it.
  double firstBaselineOffsetFromTop() const override { return size_.height * 0.8; }

 private:
  Size size_;
};

// Keeps the tree together with its constraints. firstGap is the same object as one entry of the
// list, so setting its constant alters the active constraint.
struct Window {
  std::shared_ptr<View> root;
  std::vector<ConstraintPtr> constraints;
  ConstraintPtr firstGap;
};

Window build() {
  Window w;
  // A card comes out 54 high (10 + 17 + 2 + 14 + 11), so thirty of them with gaps of 8 need 1860
  // and fit in the 3000.
  w.root = std::make_shared<View>(Rect::make(0, 0, 480, 3000));
  w.root->setFlipped(true);
  View& root = *w.root;
  auto& c = w.constraints;
  View* above = nullptr;
  for (int row = 0; row < 30; ++row) {
    // The card has no natural size: its width comes from the root's edges and its height from the
    // title and note inside it.
    auto card = std::make_shared<TextLike>(Size{kNoIntrinsicMetric, kNoIntrinsicMetric});
    auto title = std::make_shared<TextLike>(Size{140.0 + row, 17});
    auto note = std::make_shared<TextLike>(Size{220, 14});
    // The icon and button report slightly less than the 20 x 20 and 60 x 24 required below, so the
    // solver has to let the constraints win over the natural sizes.
    auto icon = std::make_shared<TextLike>(Size{16, 16});
    auto button = std::make_shared<TextLike>(Size{58, 22});
    root.addSubview(card);
    for (auto& v : {title, note, icon, button}) card->addSubview(v);
    // Each card hangs from the bottom of the one before, and the first from the root's top. This
    // chain makes the first gap move all thirty cards.
    auto gap = card->topAnchor().equalTo(above ? above->bottomAnchor() : root.topAnchor(), 8);
    if (!above) w.firstGap = gap;
    // Across, a card is 456 wide, which puts the button's left edge at 356 and lets the title and
    // note reach 346 at most. Both start at 12, so the widest title (169) and the note (220) fit.
    c.insert(c.end(), {card->leadingAnchor().equalTo(root.leadingAnchor(), 12),
                       card->trailingAnchor().equalTo(root.trailingAnchor(), -12), gap,
                       card->heightAnchor().greaterThanOrEqualTo(44),
                       title->leadingAnchor().equalTo(card->leadingAnchor(), 12),
                       title->topAnchor().equalTo(card->topAnchor(), 10),
                       title->trailingAnchor().lessThanOrEqualTo(button->leadingAnchor(), -10),
                       note->leadingAnchor().equalTo(title->leadingAnchor()),
                       note->topAnchor().equalTo(title->bottomAnchor(), 2),
                       note->bottomAnchor().equalTo(card->bottomAnchor(), -11),
                       note->trailingAnchor().lessThanOrEqualTo(button->leadingAnchor(), -10),
                       note->widthAnchor().greaterThanOrEqualTo(20)->withPriority(500),
                       icon->widthAnchor().equalTo(20), icon->heightAnchor().equalTo(20),
                       icon->trailingAnchor().equalTo(card->trailingAnchor(), -12),
                       icon->centerYAnchor().equalTo(card->centerYAnchor()),
                       button->widthAnchor().equalTo(60), button->heightAnchor().equalTo(24),
                       button->trailingAnchor().equalTo(icon->leadingAnchor(), -8),
                       button->centerYAnchor().equalTo(card->centerYAnchor())});
    // The raw pointer stays valid after the local shared pointer goes, because the root holds the
    // card as a subview.
    above = card.get();
  }
  // Activated only once every view is in the tree, since a constraint between two views needs a
  // common ancestor.
  LayoutConstraint::activate(c);
  return w;
}

void BM_BuildAndLayout150Views600Constraints(benchmark::State& state) {
  for (auto _ : state) {
    // The tree is also destroyed within the round, so its release counts towards the time.
    Window w = build();
    w.root->layoutSubtreeIfNeeded();
    benchmark::DoNotOptimize(w.root->subviews().back()->frame());
  }
}
BENCHMARK(BM_BuildAndLayout150Views600Constraints)->Unit(benchmark::kMillisecond);

// The tree and its constraints exist; each round puts the tree into a new
// parent, so the constraint engine is built and solved from scratch, and
// lays it out. Taking it out again is not timed.
void BM_SolveFromScratch150Views600Constraints(benchmark::State& state) {
  Window w = build();
  for (auto _ : state) {
    auto holder = std::make_shared<View>(Rect::make(0, 0, 480, 3000));
    holder->addSubview(w.root);
    w.root->layoutSubtreeIfNeeded();
    benchmark::DoNotOptimize(w.root->subviews().back()->frame());
    state.PauseTiming();
    // The root must leave this holder before the next round gives it a new one. w.root keeps the
    // tree alive in between.
    w.root->removeFromSuperview();
    state.ResumeTiming();
  }
  state.counters["constraints"] = static_cast<double>(w.constraints.size());
}
BENCHMARK(BM_SolveFromScratch150Views600Constraints)->Unit(benchmark::kMillisecond);

void BM_ResolveAfterOneConstantChange(benchmark::State& state) {
  Window w = build();
  // The first full solve is done here, so that the timed rounds start from a tree already laid
  // out.
  w.root->layoutSubtreeIfNeeded();
  double gap = 8;
  for (auto _ : state) {
    // Alternates between 9 and 8, starting from the 8 that build() set, so every round brings a
    // real change. The last card's top moves between 1806 and 1807.
    gap = gap == 8 ? 9 : 8;
    w.firstGap->setConstant(gap);
    w.root->layoutSubtreeIfNeeded();
    benchmark::DoNotOptimize(w.root->subviews().back()->frame());
  }
}
BENCHMARK(BM_ResolveAfterOneConstantChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
