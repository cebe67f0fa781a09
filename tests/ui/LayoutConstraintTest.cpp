// Constraint layout through views: solved frames for a table of systems,
// incremental changes, activation, refusals and fitting sizes.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "tests/ui/UiTestViews.h"

namespace gp {
namespace {

using test::SizedView;
using Views = std::map<std::string, std::shared_ptr<View>>;

// Builds small view trees, relates them with anchors, runs a layout pass and compares the solved
// frames with worked-out rectangles. A table covers systems that are solved once; the later tests
// keep one root alive and change constants, activation, the hierarchy or intrinsic sizes, then lay
// out again before reading a frame. Vertical constants count downwards whether or not the root is
// flipped, so in an unflipped root a view pinned to the top has y = root height - constant - its
// own height. Sizes given here are intrinsic ones, and kNoIntrinsicMetric leaves that dimension to
// the constraints.
std::shared_ptr<SizedView> sized(View& parent, Size s = {kNoIntrinsicMetric, kNoIntrinsicMetric}, double baseline = 0) {
  auto v = std::make_shared<SizedView>(s, baseline);
  parent.addSubview(v);
  return v;
}

// One row of the table. The test looks up every key of expected in the map build returns, so a
// name missing there makes at() throw; views left out of expected are not compared.
struct LayoutCase {
  const char* name;
  // Chooses where the root's y starts: at its top edge when true, at its bottom edge when false.
  bool flipped;
  std::function<Views(View& root)> build;
  std::map<std::string, Rect> expected;  // frames in the superview's coordinates
};

// The root is 400 × 300, placed by its frame.
const std::vector<LayoutCase>& layoutCases() {
  static const std::vector<LayoutCase> cases = {
      {"edges pinned with insets", false,
       [](View& root) {
         auto a = sized(root);
         // Width is 400 - 10 - 20 = 370 and height 300 - 30 - 40 = 230. The negative constants
         // pull the trailing and bottom edges inwards, and y is 40 because the unflipped root
         // counts from its bottom edge.
         LayoutConstraint::activate({a->leadingAnchor().equalTo(root.leadingAnchor(), 10),
                                     a->trailingAnchor().equalTo(root.trailingAnchor(), -20),
                                     a->topAnchor().equalTo(root.topAnchor(), 30),
                                     a->bottomAnchor().equalTo(root.bottomAnchor(), -40)});
         return Views{{"a", a}};
       },
       {{"a", Rect::make(10, 40, 370, 230)}}},
      {"edges pinned in a flipped root", true,
       [](View& root) {
         auto a = sized(root);
         // The same insets as the case above, but y now equals the top inset of 30 instead of the
         // bottom one of 40.
         LayoutConstraint::activate({a->leftAnchor().equalTo(root.leftAnchor(), 10),
                                     a->rightAnchor().equalTo(root.rightAnchor(), -20),
                                     a->topAnchor().equalTo(root.topAnchor(), 30),
                                     a->bottomAnchor().equalTo(root.bottomAnchor(), -40)});
         return Views{{"a", a}};
       },
       {{"a", Rect::make(10, 30, 370, 230)}}},
      {"centred with a fixed size", false,
       [](View& root) {
         auto a = sized(root);
         // The constant -10 moves the centre up, from y 150 to 160 in this unflipped root, so the
         // origin is 160 - 25 = 135. Across, it is 200 - 50 = 150.
         LayoutConstraint::activate({a->centerXAnchor().equalTo(root.centerXAnchor()),
                                     a->centerYAnchor().equalTo(root.centerYAnchor(), -10),
                                     a->widthAnchor().equalTo(100), a->heightAnchor().equalTo(50)});
         return Views{{"a", a}};
       },
       {{"a", Rect::make(150, 135, 100, 50)}}},
      {"multiplier and aspect ratio", false,
       [](View& root) {
         auto a = sized(root);
         // The multiplier applies before the constant: 0.5 × 400 + 10 = 210. The height hangs on
         // the view's own solved width, 0.25 × 210 = 52.5, which puts y at 300 - 52.5 = 247.5.
         LayoutConstraint::activate({a->leftAnchor().equalTo(root.leftAnchor()),
                                     a->topAnchor().equalTo(root.topAnchor()),
                                     a->widthAnchor().equalTo(root.widthAnchor(), 0.5, 10),
                                     a->heightAnchor().equalTo(a->widthAnchor(), 0.25)});
         return Views{{"a", a}};
       },
       {{"a", Rect::make(0, 247.5, 210, 52.5)}}},
      {"a lower priority gives way", false,
       [](View& root) {
         auto a = sized(root);
         // The required limit of 200 makes the wish for 300 impossible, yet that wish still pulls
         // the width as near as it can, to 200. The wish for 120 could be met in full but is one
         // priority step weaker, so it has no say.
         LayoutConstraint::activate({a->leftAnchor().equalTo(root.leftAnchor()),
                                     a->topAnchor().equalTo(root.topAnchor()), a->heightAnchor().equalTo(10),
                                     a->widthAnchor().equalTo(300)->withPriority(500),
                                     a->widthAnchor().lessThanOrEqualTo(200),
                                     a->widthAnchor().equalTo(120)->withPriority(499)});
         return Views{{"a", a}};
       },
       {{"a", Rect::make(0, 290, 200, 10)}}},
      {"inequality floor beats a wish", false,
       [](View& root) {
         auto a = sized(root, {40, 20});
         // The wish for x = 10 is below the required floor of 50, so x stops at the floor. No
         // constraint gives a size here; the 40 × 20 comes from the intrinsic size.
         LayoutConstraint::activate({a->leftAnchor().greaterThanOrEqualTo(root.leftAnchor(), 50),
                                     a->leftAnchor().equalTo(root.leftAnchor(), 10)->withPriority(250),
                                     a->topAnchor().equalTo(root.topAnchor())});
         return Views{{"a", a}};
       },
       {{"a", Rect::make(50, 280, 40, 20)}}},
      {"the view that hugs less stretches", false,
       [](View& root) {
         auto a = sized(root, {100, 20}), b = sized(root, {100, 20});
         // The two views have to fill 400 with intrinsic widths of 100 each. Raising a's hugging
         // above b's untouched default breaks the tie: a stays at 100 and b takes the other 300.
         a->setContentHuggingPriority(251, LayoutAxis::Horizontal);
         LayoutConstraint::activate({a->leftAnchor().equalTo(root.leftAnchor()), b->leftAnchor().equalTo(a->rightAnchor()),
                                     b->rightAnchor().equalTo(root.rightAnchor()),
                                     a->topAnchor().equalTo(root.topAnchor()), b->topAnchor().equalTo(root.topAnchor())});
         return Views{{"a", a}, {"b", b}};
       },
       {{"a", Rect::make(0, 280, 100, 20)}, {"b", Rect::make(100, 280, 300, 20)}}},
      {"the view that resists less is compressed", false,
       [](View& root) {
         auto row = sized(root);
         // The row gets a required width of 300, less than the 400 its two children ask for
         // together. Their frames are expected in the row's coordinates, so y is 0 although the
         // row sits at the top of the root.
         LayoutConstraint::activate({row->leftAnchor().equalTo(root.leftAnchor()), row->widthAnchor().equalTo(300),
                                     row->topAnchor().equalTo(root.topAnchor()), row->heightAnchor().equalTo(20)});
         auto a = sized(*row, {200, 20}), b = sized(*row, {200, 20});
         // Dropping b's resistance below a's decides who gives up the missing 100: a keeps 200 and
         // b shrinks to 100. Left equal, nothing would say which of them should shrink.
         b->setContentCompressionResistancePriority(749, LayoutAxis::Horizontal);
         LayoutConstraint::activate({a->leftAnchor().equalTo(row->leftAnchor()), b->leftAnchor().equalTo(a->rightAnchor()),
                                     b->rightAnchor().equalTo(row->rightAnchor()), a->topAnchor().equalTo(row->topAnchor()),
                                     b->topAnchor().equalTo(row->topAnchor())});
         return Views{{"a", a}, {"b", b}};
       },
       {{"a", Rect::make(0, 0, 200, 20)}, {"b", Rect::make(200, 0, 100, 20)}}},
      {"equal widths share the room", false,
       [](View& root) {
         auto a = sized(root), b = sized(root);
         // Equal widths and a gap of 10 give 2w + 10 = 400, so w = 195 and b starts at 205.
         LayoutConstraint::activate({a->leftAnchor().equalTo(root.leftAnchor()), b->leftAnchor().equalTo(a->rightAnchor(), 10),
                                     b->rightAnchor().equalTo(root.rightAnchor()), a->widthAnchor().equalTo(b->widthAnchor()),
                                     a->topAnchor().equalTo(root.topAnchor()), b->topAnchor().equalTo(root.topAnchor()),
                                     a->heightAnchor().equalTo(10), b->heightAnchor().equalTo(10)});
         return Views{{"a", a}, {"b", b}};
       },
       {{"a", Rect::make(0, 290, 195, 10)}, {"b", Rect::make(205, 290, 195, 10)}}},
      {"constraints across levels of the tree", false,
       [](View& root) {
         auto box = sized(root), inner = sized(*box), other = sized(root);
         // Anchors at different depths are compared in one space, while each frame is stored
         // relative to its own superview. In root space inner spans x 45 to 95 and y 255 to 275,
         // so other starts at x = 95, and its top is at 255 - 10 = 245, which makes its y 235.
         LayoutConstraint::activate({box->leftAnchor().equalTo(root.leftAnchor(), 40), box->topAnchor().equalTo(root.topAnchor(), 20),
                                     box->widthAnchor().equalTo(200), box->heightAnchor().equalTo(100),
                                     inner->leftAnchor().equalTo(box->leftAnchor(), 5), inner->topAnchor().equalTo(box->topAnchor(), 5),
                                     inner->widthAnchor().equalTo(50), inner->heightAnchor().equalTo(20),
                                     // other's left edge lines up with inner's right edge, in root space
                                     other->leftAnchor().equalTo(inner->rightAnchor()), other->topAnchor().equalTo(inner->bottomAnchor(), 10),
                                     other->widthAnchor().equalTo(10), other->heightAnchor().equalTo(10)});
         return Views{{"box", box}, {"inner", inner}, {"other", other}};
       },
       {{"box", Rect::make(40, 180, 200, 100)}, {"inner", Rect::make(5, 75, 50, 20)}, {"other", Rect::make(95, 235, 10, 10)}}},
      {"first baselines line up", true,
       [](View& root) {
         auto big = sized(root, {80, 30}, 24), small = sized(root, {40, 14}, 11);
         // Baselines are measured down from each view's top: big's lies at 10 + 24 = 34, so
         // small's top is 34 - 11 = 23. Both heights come from the intrinsic sizes.
         LayoutConstraint::activate({big->leftAnchor().equalTo(root.leftAnchor()), big->topAnchor().equalTo(root.topAnchor(), 10),
                                     small->leftAnchor().equalTo(big->rightAnchor(), 4),
                                     small->firstBaselineAnchor().equalTo(big->firstBaselineAnchor())});
         return Views{{"big", big}, {"small", small}};
       },
       {{"big", Rect::make(0, 10, 80, 30)}, {"small", Rect::make(84, 23, 40, 14)}}},
      {"a guide between two views", false,
       [](View& root) {
         auto a = sized(root, {50, 10}), b = sized(root, {50, 10});
         // The guide is fixed at 100, so a and b share 300 although they want only 50 each. The
         // stronger hugging keeps a at 50 and leaves 250 for b.
         a->setContentHuggingPriority(251, LayoutAxis::Horizontal);
         auto gap = std::make_shared<LayoutGuide>();
         // The guide takes part in the system like a view, through its anchors, but it is not a
         // View and so does not appear in the returned map.
         root.addLayoutGuide(gap);
         LayoutConstraint::activate({a->leftAnchor().equalTo(root.leftAnchor()), gap->leftAnchor().equalTo(a->rightAnchor()),
                                     b->leftAnchor().equalTo(gap->rightAnchor()), b->rightAnchor().equalTo(root.rightAnchor()),
                                     gap->widthAnchor().equalTo(root.widthAnchor(), 0.25),
                                     a->topAnchor().equalTo(root.topAnchor()), b->topAnchor().equalTo(root.topAnchor())});
         return Views{{"a", a}, {"b", b}};
       },
       // the guide takes a quarter; b, hugging less, takes what is left
       {{"a", Rect::make(0, 290, 50, 10)}, {"b", Rect::make(150, 290, 250, 10)}}},
  };
  return cases;
}

TEST(LayoutConstraintTest, SolvesATableOfSystems) {
  for (const auto& c : layoutCases()) {
    SCOPED_TRACE(c.name);
    auto root = test::makeRoot({400, 300}, c.flipped);
    Views views = c.build(*root);
    // Activating constraints does not by itself give the frames compared below; they are read
    // after this pass.
    root->layoutSubtreeIfNeeded();
    for (const auto& [name, frame] : c.expected) EXPECT_EQ(views.at(name)->frame(), frame) << name;
    // A wish that loses is not a conflict: the case that asks for a width of 300 and gets 200 has
    // to pass this check too.
    EXPECT_TRUE(root->unsatisfiableConstraints().empty());
  }
}

TEST(LayoutConstraintTest, ConstantChangesMatchAFreshLayout) {
  // The same system laid out after each change, and built anew with the final constants.
  auto build = [](View& root, double inset, double width) {
    auto a = sized(root, {60, 20}), b = sized(root, {60, 20});
    auto lead = a->leadingAnchor().equalTo(root.leadingAnchor(), inset);
    // One step under kDefaultHigh lets this width win over hugging, so 100 can stretch a view that
    // is 60 wide by itself, while it still loses to compression resistance.
    auto w = a->widthAnchor().equalTo(width)->withPriority(priority::kDefaultHigh - 1);
    LayoutConstraint::activate({lead, w, b->leadingAnchor().equalTo(a->trailingAnchor(), 8),
                                b->trailingAnchor().lessThanOrEqualTo(root.trailingAnchor(), -10),
                                a->topAnchor().equalTo(root.topAnchor()), b->centerYAnchor().equalTo(a->centerYAnchor())});
    // The constraints are handed back along with the views so that the caller can change their
    // constants after the first layout.
    return std::make_tuple(a, b, lead, w);
  };
  auto root = test::makeRoot({400, 100});
  auto [a, b, lead, w] = build(*root, 10, 100);
  root->layoutSubtreeIfNeeded();
  // b starts at 10 + 100 + 8 = 118, and y is 100 - 20 = 80. Its right edge at 178 is well inside
  // the limit of 390, so that inequality does not act yet.
  EXPECT_EQ(b->frame(), Rect::make(118, 80, 60, 20));
  struct Step {
    double inset, width;
  };
  // The second step brings in the trailing limit: b must end by 390 and keeps its 60, so a gets
  // 390 - 60 - 8 - 40 = 282 instead of 400. The next step releases it again, and the last one
  // moves a past the root's left edge.
  for (Step s : {Step{40, 100}, Step{40, 400}, Step{0, 150}, Step{-20, 10}}) {
    lead->setConstant(s.inset);
    w->setConstant(s.width);
    root->layoutSubtreeIfNeeded();
    // The fresh root has no earlier solution to start from, so a difference between the two would
    // mean that the result depends on the order of changes.
    auto fresh = test::makeRoot({400, 100});
    auto [fa, fb, fl, fw] = build(*fresh, s.inset, s.width);
    fresh->layoutSubtreeIfNeeded();
    EXPECT_EQ(a->frame(), fa->frame()) << s.inset << " " << s.width;
    EXPECT_EQ(b->frame(), fb->frame()) << s.inset << " " << s.width;
  }
  // The last step: the wish for width 10 loses to compression resistance (60).
  EXPECT_EQ(a->frame().size.width, 60);
}

TEST(LayoutConstraintTest, ActivationDeactivationAndRefusal) {
  auto root = test::makeRoot({200, 100});
  auto a = sized(*root, {30, 30});
  auto left = a->leftAnchor().equalTo(root->leftAnchor(), 10);
  auto right = a->rightAnchor().equalTo(root->rightAnchor(), -10);
  // Only left is activated; right exists but has no effect until setActive, so the width stays at
  // the intrinsic 30.
  LayoutConstraint::activate({left, a->topAnchor().equalTo(root->topAnchor())});
  EXPECT_TRUE(left->isActive());
  // The constraint is held by the nearest view that contains both items, here the root, since a is
  // its direct child.
  EXPECT_EQ(left->installedOn(), root.get());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(a->frame(), Rect::make(10, 70, 30, 30));

  right->setActive(true);  // beats compression resistance: 180 wide
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(a->frame().size.width, 180);
  // Deactivating gives the width back to the intrinsic size on the next pass; the constraint
  // object itself remains usable.
  LayoutConstraint::deactivate({right});
  EXPECT_FALSE(right->isActive());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(a->frame().size.width, 30);

  // A second required width that contradicts the first is left out and reported.
  auto w1 = a->widthAnchor().equalTo(50), w2 = a->widthAnchor().equalTo(70);
  // Order matters: w1 goes in first and stands, so w2 is the one refused. The width is 50, not
  // something between 50 and 70.
  LayoutConstraint::activate({w1, w2});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(a->frame().size.width, 50);
  ASSERT_EQ(root->unsatisfiableConstraints().size(), 1u);
  EXPECT_EQ(root->unsatisfiableConstraints()[0], w2);
  // Once the conflict goes, the refused one counts again.
  w1->setActive(false);
  // w2 stayed active while it was refused, so it needs no new activation, and a constant changed
  // meanwhile must still be the one used: 75, not 70.
  w2->setConstant(75);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(a->frame().size.width, 75);
  EXPECT_TRUE(root->unsatisfiableConstraints().empty());

  // Items in two separate trees cannot be related.
  auto stranger = std::make_shared<SizedView>();
  // The refusal comes back as a return value of false.
  EXPECT_FALSE(stranger->leftAnchor().equalTo(a->leftAnchor())->setActive(true));
}

TEST(LayoutConstraintTest, RemovingAViewDropsConstraintsThatCrossIntoIt) {
  auto root = test::makeRoot({200, 100});
  auto box = sized(*root), inner = sized(*box);
  auto crossing = inner->leftAnchor().equalTo(root->leftAnchor(), 20);
  auto own = inner->widthAnchor().equalTo(box->widthAnchor(), 0.5);
  // box sits at x = 0, so crossing's 20 is also inner's x within box. own relates inner to box
  // alone, and the width comes to 0.5 × 100 = 50.
  LayoutConstraint::activate({box->leftAnchor().equalTo(root->leftAnchor()), box->widthAnchor().equalTo(100),
                              box->topAnchor().equalTo(root->topAnchor()), box->heightAnchor().equalTo(40), crossing,
                              own, inner->topAnchor().equalTo(box->topAnchor()), inner->heightAnchor().equalTo(10)});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(inner->frame(), Rect::make(20, 30, 50, 10));
  // Constraints with one item inside the removed subtree and one outside are deactivated. own has
  // both ends inside, so it stays active and is held by box.
  box->removeFromSuperview();
  EXPECT_FALSE(crossing->isActive());
  EXPECT_TRUE(own->isActive());
  EXPECT_EQ(own->installedOn(), box.get());
  // Back in the tree the box keeps its own constraints; the crossing one is gone.
  root->addSubview(box);
  box->layoutSubtreeIfNeeded();
  // Half of 100 again, which shows that box's constant width survived the removal as well. With
  // crossing gone nothing positions inner across, and its x comes out as 0.
  EXPECT_EQ(inner->frame().size.width, 50);
  EXPECT_EQ(inner->frame().origin.x, 0);
}

TEST(LayoutConstraintTest, FrameViewsTakePartThroughTheirFrames) {
  // A view placed by its frame (and its autoresizing mask) is pinned where it is.
  auto root = test::makeRoot({300, 200});
  auto framed = std::make_shared<View>(Rect::make(20, 50, 100, 40));
  framed->setAutoresizingMask(autoresizing::kWidthSizable);
  root->addSubview(framed);
  auto follower = sized(*root, {30, 10});
  // framed has no constraints of its own, yet its edges serve as fixed values: x is 20 + 100 + 5 =
  // 125. Its bottom edge is y = 50, so the follower's top is 48 and its y 38.
  LayoutConstraint::activate({follower->leftAnchor().equalTo(framed->rightAnchor(), 5),
                              follower->topAnchor().equalTo(framed->bottomAnchor(), 2)});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(follower->frame(), Rect::make(125, 38, 30, 10));
  root->setFrameSize({400, 200});  // the framed view widens by 100
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(framed->frame(), Rect::make(20, 50, 200, 40));
  // The resized frame feeds back into the system: 20 + 200 + 5 = 225, with no constraint touched.
  EXPECT_EQ(follower->frame(), Rect::make(225, 38, 30, 10));
}

TEST(LayoutConstraintTest, IntrinsicSizeChangesReachTheLayout) {
  auto root = test::makeRoot({300, 100});
  auto a = sized(*root, {40, 20}), b = sized(*root, {40, 20});
  LayoutConstraint::activate({a->leftAnchor().equalTo(root->leftAnchor()), b->leftAnchor().equalTo(a->rightAnchor(), 6),
                              a->topAnchor().equalTo(root->topAnchor()), b->topAnchor().equalTo(root->topAnchor())});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(b->frame().origin.x, 46);
  // No constraint changes here; the new intrinsic size alone has to cause another solve. b moves
  // from 40 + 6 = 46 to 90 + 6 = 96, and the taller a starts at y = 100 - 24 = 76.
  a->setSize({90, 24});
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(a->frame(), Rect::make(0, 76, 90, 24));
  EXPECT_EQ(b->frame().origin.x, 96);
  a->setSize({kNoIntrinsicMetric, 24});  // no width of its own: hugging no longer holds it
  // No variable holds this constraint, yet the layout below honours it, so activation keeps it
  // alive. b lands at 12 + 6 = 18.
  a->widthAnchor().equalTo(12)->setActive(true);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(b->frame().origin.x, 18);
}

TEST(LayoutConstraintTest, ChurnOfSubtreesKeepsLayingOutRight) {
  // Rows come and go as lists reload; the engine keeps up (and compacts itself).
  auto root = test::makeRoot({200, 400}, true);
  auto anchor = sized(*root, {50, 10});
  LayoutConstraint::activate({anchor->leftAnchor().equalTo(root->leftAnchor()), anchor->topAnchor().equalTo(root->topAnchor())});
  auto rowView = std::make_shared<View>();
  // With this off, the row's size and place come from the constraints below instead of from its
  // empty frame.
  rowView->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto label = sized(*rowView, {40, 12});
  // These four lie wholly within the row, so they are activated once and survive each removal. The
  // label is centred at (24 - 12) / 2 = 6.
  LayoutConstraint::activate({label->leadingAnchor().equalTo(rowView->leadingAnchor(), 4),
                              label->centerYAnchor().equalTo(rowView->centerYAnchor()),
                              rowView->heightAnchor().equalTo(24), rowView->widthAnchor().equalTo(120)});
  for (int round = 0; round < 400; ++round) {
    root->addSubview(rowView);
    // These two reach outside the row, so every round has to make them anew. The top varies from
    // 10 to 16; round 9, for example, gives 10 + 9 % 7 = 12.
    LayoutConstraint::activate({rowView->topAnchor().equalTo(anchor->bottomAnchor(), round % 7),
                                rowView->leftAnchor().equalTo(root->leftAnchor(), 3)});
    root->layoutSubtreeIfNeeded();
    ASSERT_EQ(rowView->frame(), Rect::make(3, 10 + round % 7, 120, 24)) << round;
    ASSERT_EQ(label->frame(), Rect::make(4, 6, 40, 12)) << round;
    // Removal also drops the round's two outward constraints. If they stayed, the next round's top
    // constant would contradict the old one.
    rowView->removeFromSuperview();
  }
}

TEST(LayoutConstraintTest, FittingSizeIsTheSmallestThatHolds) {
  auto card = std::make_shared<View>();
  auto title = sized(*card, {120, 17}), note = sized(*card, {80, 14});
  LayoutConstraint::activate({title->leadingAnchor().equalTo(card->leadingAnchor(), 12),
                              title->topAnchor().equalTo(card->topAnchor(), 10),
                              note->leadingAnchor().equalTo(title->leadingAnchor()),
                              note->topAnchor().equalTo(title->bottomAnchor(), 2),
                              note->bottomAnchor().equalTo(card->bottomAnchor(), -11),
                              title->trailingAnchor().lessThanOrEqualTo(card->trailingAnchor(), -12),
                              note->trailingAnchor().lessThanOrEqualTo(card->trailingAnchor(), -12)});
  // The wider title decides the width: 12 + 120 + 12 = 144, while the note needs only 104. The
  // height adds up along the chain: 10 + 17 + 2 + 14 + 11 = 54. The trailing edges are only
  // inequalities, so it takes the search for the smallest size to close them.
  EXPECT_EQ(card->fittingSize(), (Size{144, 54}));
  auto plain = std::make_shared<SizedView>(Size{33, 21});
  // A view placed by its frame still reports its intrinsic size as the fitting one.
  plain->setTranslatesAutoresizingMaskIntoConstraints(true);
  EXPECT_EQ(plain->fittingSize(), (Size{33, 21}));
  // With no content and no constraints there is nothing to hold open, so the size is zero.
  EXPECT_EQ(std::make_shared<View>()->fittingSize(), (Size{0, 0}));
}

}  // namespace
}  // namespace gp
