/*
 * Tests the layer tree: its structure and ownership, the geometry and hit testing that depend on
 * it, the copy made for presentation, and the bookkeeping of which subtrees animate. Superlayers
 * own their sublayers, while the link back up owns nothing, and a layer has at most one
 * superlayer, so inserting it elsewhere moves it. The last two tests apply a list of changes to
 * one tree, where each step starts from the state the previous one left, so the order of the steps
 * matters. They compare the count and the list that layers keep about animated descendants with
 * the expected ones after each step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {
namespace {

// Names of the direct sublayers in stored order, bottom first, so a whole arrangement can be
// compared at once.
std::vector<std::string> names(const Layer& l) {
  std::vector<std::string> out;
  for (const auto& s : l.sublayers()) out.push_back(s->name);
  return out;
}

std::shared_ptr<Layer> named(const char* n) {
  auto l = Layer::create();
  l->name = n;
  return l;
}

TEST(LayerTreeTest, InsertionsKeepOrderAndMoveLayersBetweenParents) {
  auto root = named("root");
  auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
  root->addSublayer(a);
  root->addSublayer(c);
  root->insertSublayerBelow(b, c.get());
  root->insertSublayerAbove(d, c.get());
  EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Inserting a layer that is already a sublayer moves it, so d appears once and not twice.
  root->insertSublayer(d, 0);
  EXPECT_EQ(names(*root), (std::vector<std::string>{"d", "a", "b", "c"}));
  // The index refers to the order before the move. In d, a, b, c the gap at 3 lies between b and
  // c, and once d is taken out that gap is at 2.
  root->insertSublayer(d, 3);  // moving within the parent counts the gap it leaves
  EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "d", "c"}));
  // An index past the end means on top.
  root->insertSublayer(a, 99);
  EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "d", "c", "a"}));
  // Below a layer that is not a sublayer: at the bottom; above one: on top.
  auto e = named("e"), f = named("f");
  root->insertSublayerBelow(e, f.get());
  auto stranger = named("x");
  root->insertSublayerAbove(f, stranger.get());
  EXPECT_EQ(names(*root), (std::vector<std::string>{"e", "b", "d", "c", "a", "f"}));

  auto other = named("other");
  // Adding b here also takes it out of root, which keeps the rule of a single superlayer.
  other->addSublayer(b);
  EXPECT_EQ(b->superlayer(), other);
  EXPECT_EQ(names(*root), (std::vector<std::string>{"e", "d", "c", "a", "f"}));
  // The replacement takes the slot of c, third from the bottom, and leaves its former parent,
  // other, in the same call.
  ASSERT_TRUE(root->replaceSublayer(c.get(), b));
  EXPECT_EQ(names(*root), (std::vector<std::string>{"e", "d", "b", "a", "f"}));
  EXPECT_EQ(c->superlayer(), nullptr);
  EXPECT_TRUE(other->sublayers().empty());
  b->removeFromSuperlayer();
  EXPECT_EQ(b->superlayer(), nullptr);
  root->removeAllSublayers();
  EXPECT_TRUE(root->sublayers().empty());
  EXPECT_EQ(a->superlayer(), nullptr);
}

TEST(LayerTreeTest, CyclesAndSelfInsertionAreRefused) {
  auto root = named("root"), child = named("child"), grandchild = named("grandchild");
  root->addSublayer(child);
  child->addSublayer(grandchild);
  // Root is an ancestor of grandchild, so accepting this would close a loop of owning pointers and
  // make any walk down the tree endless.
  EXPECT_FALSE(grandchild->addSublayer(root));
  EXPECT_FALSE(child->addSublayer(child));
  EXPECT_FALSE(root->addSublayer(nullptr));
  EXPECT_FALSE(child->insertSublayer(root, 0));
  // A refused insertion must leave the tree as it was, so root still has no superlayer and the
  // chain below it is intact.
  EXPECT_EQ(root->superlayer(), nullptr);
  EXPECT_TRUE(grandchild->isDescendantOf(*root));
  // findLayer searches the whole subtree, while sublayerNamed looks at direct sublayers alone, so
  // only the first finds grandchild.
  EXPECT_EQ(root->findLayer("grandchild"), grandchild);
  EXPECT_EQ(root->sublayerNamed("grandchild"), nullptr);
  EXPECT_EQ(root->sublayerNamed("child"), child);
}

TEST(LayerTreeTest, SublayersOutliveTheirRemovalWhileHeldElsewhere) {
  auto root = named("root");
  // A weak pointer watches the layer without keeping it alive. Once the block ends, root is its
  // sole owner, and removal destroys it.
  std::weak_ptr<Layer> weak;
  {
    auto temp = named("temp");
    weak = temp;
    root->addSublayer(temp);
  }
  EXPECT_FALSE(weak.expired());
  root->removeAllSublayers();
  EXPECT_TRUE(weak.expired());
  // A superlayer that goes away leaves its sublayers without a superlayer.
  auto child = named("child");
  {
    // The parent dies with this block although child lives on, which shows that a sublayer doesn't
    // keep its superlayer alive.
    auto parent = named("parent");
    parent->addSublayer(child);
  }
  EXPECT_EQ(child->superlayer(), nullptr);
}

TEST(LayerTreeTest, FrameFollowsPositionAnchorAndTransform) {
  auto l = Layer::create();
  // Setting the frame stores a size and a position, not the rectangle. With the anchor at the
  // centre the position is 10 + 40 / 2 = 30 and 20 + 30 / 2 = 35.
  l->setFrame(Rect::make(10, 20, 40, 30));
  EXPECT_EQ(l->bounds.size, (Size{40, 30}));
  EXPECT_EQ(l->position, (Point{30, 35}));
  EXPECT_EQ(l->frame(), Rect::make(10, 20, 40, 30));
  l->anchorPoint = {0, 0};  // position now names the minimum corner
  EXPECT_EQ(l->frame(), Rect::make(30, 35, 40, 30));
  l->anchorPoint = {0.5, 0.5};
  // The frame is the box around the transformed bounds. Doubled about (30, 35) it measures 80 by
  // 60, so its corner is at 30 - 40 = -10 and 35 - 30 = 5.
  l->transform = AffineTransform::scale(2);  // scales about the anchor
  EXPECT_EQ(l->frame(), Rect::make(-10, 5, 80, 60));
  // A quarter turn swaps width and height and keeps the centre. The checks allow for rounding
  // because the sine and cosine of pi / 2 are not exact in floating point.
  l->transform = AffineTransform::rotation(std::numbers::pi / 2);
  Rect f = l->frame();
  EXPECT_NEAR(f.width(), 30, 1e-9);
  EXPECT_NEAR(f.height(), 40, 1e-9);
  EXPECT_NEAR(f.midX(), 30, 1e-9);
}

TEST(LayerTreeTest, HitTestingFindsTheTopmostVisibleLayer) {
  auto root = named("root");
  root->setFrame(Rect::make(0, 0, 100, 100));
  auto low = named("low"), high = named("high"), hidden = named("hidden");
  low->setFrame(Rect::make(10, 10, 50, 50));
  high->setFrame(Rect::make(30, 30, 50, 50));
  // This layer covers all of root and is added last, so it would win each hit below if hidden
  // layers were not passed over.
  hidden->setFrame(Rect::make(0, 0, 100, 100));
  hidden->hidden = true;
  root->addSublayer(low);
  root->addSublayer(high);
  root->addSublayer(hidden);
  // Low covers 10 to 60 and high covers 30 to 80 on both axes, so (40, 40) lies in both and the
  // later sibling wins. A point in neither falls to root itself, and one outside root finds
  // nothing.
  EXPECT_EQ(root->hitTest({40, 40}), high);
  EXPECT_EQ(root->hitTest({15, 15}), low);
  EXPECT_EQ(root->hitTest({95, 5}), root);
  EXPECT_EQ(root->hitTest({150, 5}), nullptr);
  low->zPosition = 1;  // lifts it above a later sibling
  EXPECT_EQ(root->hitTest({40, 40}), low);
  // A flipped parent lays its sublayers out from the top.
  root->geometryFlipped = true;
  EXPECT_EQ(root->hitTest({15, 85}), low);
}

TEST(LayerTreeTest, PresentationCopiesTheTreeAtATime) {
  auto root = named("root");
  auto child = ShapeLayer::create();
  child->name = "child";
  auto mask = named("mask");
  root->addSublayer(child);
  child->setMask(mask);
  // The animation lasts 2 s from time 10, so at 11 strokeEnd is halfway, 0.5.
  child->addAnimation(BasicAnimation::fromTo("strokeEnd", 0.0, 1.0, 2), "draw", 10);
  auto p = root->presentation(11);
  ASSERT_EQ(p->sublayers().size(), 1u);
  // The copy keeps the dynamic type. A plain Layer in its place would lose strokeEnd and the other
  // shape properties.
  auto pc = std::dynamic_pointer_cast<ShapeLayer>(p->sublayers()[0]);
  ASSERT_TRUE(pc);
  EXPECT_EQ(pc->name, "child");
  EXPECT_NEAR(pc->strokeEnd, 0.5, 1e-9);
  // The copy holds the values of one moment as plain properties, so it carries no animations that
  // could change them again.
  EXPECT_FALSE(pc->hasAnimations());
  EXPECT_TRUE(pc->mask());
  // The mask is copied too, so the presentation tree shares no layer with the model.
  EXPECT_NE(pc->mask(), mask);
  EXPECT_EQ(child->strokeEnd, 1);  // the model is untouched
  EXPECT_NE(p->sublayers()[0], child);
  EXPECT_EQ(pc->superlayer(), p);
}

// Every layer counts the layers of its subtree (masks included) that have
// animations, through animations added, replaced, removed or finished and
// layers moved, removed, replaced or set as masks: a drawing passes by the
// subtrees where the count is 0, so a count too low leaves a picture stale.
TEST(LayerTreeTest, EachLayerCountsTheAnimatedLayersOfItsSubtree) {
  auto root = named("root"), row = named("row"), title = named("title"), dot = named("dot"), other = named("other");
  auto mask = named("mask");
  root->addSublayer(row);
  root->addSublayer(other);
  row->addSublayer(title);
  auto fade = BasicAnimation::fromTo("opacity", 0.0, 1.0, 1);
  // A step makes its change in apply and gives the counts expected afterwards for three layers.
  // Steps share the tree and can't be reordered or run alone.
  struct Step {
    const char* what;
    std::function<void()> apply;
    size_t root, row, other;
  };
  // The count is of layers, not animations: a second animation on title leaves it at 1, and
  // removing one of two does too. With title, the mask of row, and dot under other all animating,
  // root has 3, row 2 and other 1. The fade restarted at 2 ends at 3, so dropping finished ones at
  // 10 clears title. A layer taken out keeps its own count while its former ancestors lose it.
  const std::vector<Step> steps = {
      {"an animation", [&] { title->addAnimation(fade, "fade", 1); }, 1, 1, 0},
      {"a second one on the same layer", [&] { title->addAnimation(fade, "more", 1); }, 1, 1, 0},
      {"one replaced under its key", [&] { title->addAnimation(fade, "fade", 2); }, 1, 1, 0},
      {"an animated layer added", [&] { dot->addAnimation(fade, "fade", 1), row->addSublayer(dot); }, 2, 2, 0},
      {"moved to another parent", [&] { other->addSublayer(dot); }, 2, 1, 1},
      {"an animated mask", [&] { mask->addAnimation(fade, "fade", 1), row->setMask(mask); }, 3, 2, 1},
      {"the mask replaced", [&] { row->setMask(named("plain")); }, 2, 1, 1},
      {"one key of two removed", [&] { title->removeAnimation("more"); }, 2, 1, 1},
      {"finished ones dropped", [&] { title->removeFinishedAnimations(10); }, 1, 0, 1},
      {"replaced by a still layer", [&] { other->replaceSublayer(dot.get(), named("still")); }, 0, 0, 0},
      {"added again, all removed", [&] { other->addSublayer(dot), other->removeAllSublayers(); }, 0, 0, 0},
      {"its own animations", [&] { other->addAnimation(fade, "fade", 1); }, 1, 0, 1},
      {"taken out of the tree", [&] { other->removeFromSuperlayer(); }, 0, 0, 1},
      {"all removed", [&] { other->removeAllAnimations(); }, 0, 0, 0},
  };
  for (const Step& s : steps) {
    s.apply();
    EXPECT_EQ(root->animatedInSubtree(), s.root) << s.what;
    EXPECT_EQ(row->animatedInSubtree(), s.row) << s.what;
    EXPECT_EQ(other->animatedInSubtree(), s.other) << s.what;
  }
}


// Each layer lists its sublayers whose subtrees animate, in their order:
// the frame path goes down through the lists only, so a list that misses a
// layer leaves its animation undrawn, and one that keeps a layer too long
// walks where nothing moves. Checked over the whole tree after each change,
// the changes made deep in subtrees and by moving subtrees around.
void expectListsMatch(const Layer& l, const std::string& what) {
  // The expected list is rebuilt from the counts, so this checks that the two records agree. The
  // test above checks the counts themselves.
  std::vector<const Layer*> want;
  for (const auto& s : l.sublayers())
    if (s->animatedInSubtree() > 0) want.push_back(s.get());
  // Compares pointers in order, so a missing, extra, repeated or misplaced entry fails.
  const std::vector<const Layer*> have(l.animatedSublayers().begin(), l.animatedSublayers().end());
  EXPECT_EQ(have, want) << what << ", at " << l.name;
  for (const auto& s : l.sublayers()) expectListsMatch(*s, what);
  // A mask is not a sublayer and appears in no list, yet it has a subtree with lists of its own,
  // so it is visited separately.
  if (l.mask()) expectListsMatch(*l.mask(), what);
}

TEST(LayerTreeTest, EachLayerListsItsSublayersThatAnimateInOrder) {
  auto root = named("root"), left = named("left"), right = named("right"), box = named("box"), deep = named("deep");
  auto a = named("a"), b = named("b"), c = named("c"), holder = named("holder");
  root->addSublayer(left);
  root->addSublayer(right);
  left->addSublayer(a);
  left->addSublayer(box);
  left->addSublayer(b);
  box->addSublayer(deep);
  right->addSublayer(c);
  // One animation serves for all layers here, because only where it is added matters and no value
  // is sampled.
  auto fade = BasicAnimation::fromTo("opacity", 0.0, 1.0, 1);
  struct Step {
    const char* what;
    std::function<void()> apply;
    // The names expected in the lists of root, left and right, in sublayer order.
    std::vector<std::string> rootLists, leftLists, rightLists;
  };
  // A list holds direct sublayers only: an animation on deep puts box in the list of left and left
  // in that of root. When b and then deep animate, box must come back between a and b, not at the
  // end. The mask on right adds nothing to the list of right, but counts towards keeping right in
  // the list of root. Hiding box changes no list, and left keeps its own lists while it is out of
  // the tree.
  const std::vector<Step> steps = {
      {"an animation deep in a subtree", [&] { deep->addAnimation(fade, "fade", 1); }, {"left"}, {"box"}, {}},
      {"one before it among its parent's sublayers", [&] { a->addAnimation(fade, "fade", 1); }, {"left"},
       {"a", "box"}, {}},
      {"one after it", [&] { b->addAnimation(fade, "fade", 1); }, {"left"}, {"a", "box", "b"}, {}},
      {"the deep one's removed", [&] { deep->removeAnimation("fade"); }, {"left"}, {"a", "b"}, {}},
      {"the deep one's again", [&] { deep->addAnimation(fade, "fade", 1); }, {"left"}, {"a", "box", "b"}, {}},
      {"its subtree moved to another parent", [&] { right->addSublayer(box); }, {"left", "right"}, {"a", "b"},
       {"box"}},
      {"moved in front of a sibling that animates",
       [&] { c->addAnimation(fade, "fade", 1), right->insertSublayer(box, 0); }, {"left", "right"}, {"a", "b"},
       {"box", "c"}},
      {"moved behind it", [&] { right->insertSublayerAbove(box, c.get()); }, {"left", "right"}, {"a", "b"},
       {"c", "box"}},
      {"a still layer replaced by its subtree", [&] { left->replaceSublayer(a.get(), box); },
       {"left", "right"}, {"box", "b"}, {"c"}},
      {"a mask that animates", [&] { holder->addAnimation(fade, "fade", 1), right->setMask(holder); },
       {"left", "right"}, {"box", "b"}, {"c"}},
      {"the animations on one side end", [&] { c->removeAllAnimations(), holder->removeAllAnimations(); },
       {"left"}, {"box", "b"}, {}},
      {"the deep subtree hidden (still animating)", [&] { box->hidden = true; }, {"left"}, {"box", "b"}, {}},
      {"a whole side taken out", [&] { left->removeFromSuperlayer(); }, {}, {"box", "b"}, {}},
      {"and put back first", [&] { root->insertSublayer(left, 0); }, {"left"}, {"box", "b"}, {}},
      {"its sublayers all removed", [&] { left->removeAllSublayers(); }, {}, {}, {}},
  };
  auto namesOf = [](const Layer& l) {
    std::vector<std::string> out;
    for (const Layer* s : l.animatedSublayers()) out.push_back(s->name);
    return out;
  };
  for (const Step& s : steps) {
    s.apply();
    EXPECT_EQ(namesOf(*root), s.rootLists) << s.what;
    EXPECT_EQ(namesOf(*left), s.leftLists) << s.what;
    EXPECT_EQ(namesOf(*right), s.rightLists) << s.what;
    // The names above cover three layers. This walk also checks the deeper ones, such as box,
    // after each step.
    expectListsMatch(*root, s.what);
    expectListsMatch(*left, s.what);  // when out of the tree
  }
}

}  // namespace
}  // namespace gp
