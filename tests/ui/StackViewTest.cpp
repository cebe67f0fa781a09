// Stack views: distributions, alignments, insets, custom spacing and hidden
// views; then a whole window laid out by constraints, stacks and labels,
// checked against the frames its layout must produce.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "tests/ui/UiTestViews.h"

namespace gp {
namespace {

using test::SizedView;

// Lays out trees of views by constraints and compares the resulting frames with numbers worked out
// by hand. In the table test each case adjusts a fresh stack that is already in its root, a layout
// pass runs, and the frames are turned to count from the top. The second test changes the
// arrangement between passes, and the last asks a whole tree for its fitting size, applies it and
// then checks the positions. Constraints are activated after the views have been joined into one
// tree, and frames are read only after layout.
struct StackCase {
  const char* name;
  std::function<void(StackView&)> configure;
  Size stackSize;              // the stack is pinned to this size (none: it sizes itself)
  std::vector<Rect> expected;  // the three arranged views' frames
  Size expectedStack;          // the stack's own size
};

// Three views of 40 × 20, 60 × 30 and 30 × 10 in a 400 × 300 flipped root;
// the stack's top-left corner is pinned to (10, 10).
TEST(StackViewTest, DistributionsAlignmentsInsetsAndHiddenViews) {
  // The first case shows the default spacing of 8: 40 + 8 = 48, 48 + 60 + 8 = 116, and 116 + 30 =
  // 146 for the whole width. The tallest view sets the height of 30, and centring puts the others
  // (30 - 20) / 2 = 5 and (30 - 10) / 2 = 10 below the top.
  const std::vector<StackCase> cases = {
      {"row, centred, sized by its content", [](StackView&) {}, {},
       {Rect::make(0, 5, 40, 20), Rect::make(48, 0, 60, 30), Rect::make(116, 10, 30, 10)}, {146, 30}},
      {"row with insets and top alignment",
       [](StackView& s) {
         // Insets are top, left, bottom, right, so the width is 7 + 40 + 4 + 60 + 4 + 30 + 2 = 147
         // and the height 5 + 30 + 3 = 38. In a row, leading alignment means the top edge.
         s.setEdgeInsets({5, 7, 3, 2});
         s.setAlignment(StackAlignment::Leading);
         s.setSpacing(4);
       },
       {}, {Rect::make(7, 5, 40, 20), Rect::make(51, 5, 60, 30), Rect::make(115, 5, 30, 10)}, {147, 38}},
      {"row, bottom alignment, custom spacing after the first",
       [](StackView& s) {
         s.setAlignment(StackAlignment::Trailing);
         // The custom gap replaces the usual 8 after this view only: the second starts at 40 + 20
         // = 60, the third at 60 + 60 + 8 = 128.
         s.setCustomSpacing(20, s.arrangedSubviews()[0].get());
       },
       {}, {Rect::make(0, 10, 40, 20), Rect::make(60, 0, 60, 30), Rect::make(128, 20, 30, 10)}, {158, 30}},
      {"row filled equally in a fixed width",
       [](StackView& s) {
         // Two gaps of 8 leave 300 of the 316 points, 100 for each view whatever its own width.
         // The fill alignment stretches them to the full height of 40.
         s.setDistribution(StackDistribution::FillEqually);
         s.setAlignment(StackAlignment::Fill);
       },
       Size{316, 40}, {Rect::make(0, 0, 100, 40), Rect::make(108, 0, 100, 40), Rect::make(216, 0, 100, 40)}, {316, 40}},
      {"row with a hidden view taking no room",
       [](StackView& s) { s.arrangedSubviews()[1]->setHidden(true); },
       {}, {Rect::make(0, 0, 40, 20), Rect::make(0, 0, 0, 0), Rect::make(48, 5, 30, 10)}, {78, 20}},
      {"fill: the view that hugs least takes the slack",
       [](StackView& s) { s.arrangedSubviews()[2]->setContentHuggingPriority(200, LayoutAxis::Horizontal); },
       Size{200, 30}, {Rect::make(0, 5, 40, 20), Rect::make(48, 0, 60, 30), Rect::make(116, 10, 84, 10)}, {200, 30}},
      {"column, leading alignment",
       [](StackView& s) {
         // In a column the leading edge is the left one. The views start at 0, 20 + 6 = 26 and 26
         // + 30 + 6 = 62, and the widest sets the stack's width.
         s.setOrientation(StackOrientation::Vertical);
         s.setAlignment(StackAlignment::Leading);
         s.setSpacing(6);
       },
       {}, {Rect::make(0, 0, 40, 20), Rect::make(0, 26, 60, 30), Rect::make(0, 62, 30, 10)}, {60, 72}},
      {"column, centred with insets",
       [](StackView& s) {
         s.setOrientation(StackOrientation::Vertical);
         // The side insets make the stack 60 + 8 = 68 wide. The centred views start at 4 + (60 -
         // 40) / 2 = 14, at 4, and at 4 + (60 - 30) / 2 = 19.
         s.setEdgeInsets({2, 4, 2, 4});
         s.setSpacing(0);
       },
       {}, {Rect::make(14, 2, 40, 20), Rect::make(4, 22, 60, 30), Rect::make(19, 52, 30, 10)}, {68, 64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = test::makeRoot({400, 300}, true);
    // Views with a fixed natural size keep fonts out of the sums, so the table can hold exact
    // numbers.
    std::vector<std::shared_ptr<View>> views = {std::make_shared<SizedView>(Size{40, 20}),
                                                std::make_shared<SizedView>(Size{60, 30}),
                                                std::make_shared<SizedView>(Size{30, 10})};
    auto stack = std::make_shared<StackView>(StackOrientation::Horizontal, views);
    root->addSubview(stack);
    // The stack is unflipped; the table measures y from its top edge.
    LayoutConstraint::activate({stack->leftAnchor().equalTo(root->leftAnchor(), 10),
                                stack->topAnchor().equalTo(root->topAnchor(), 10)});
    // The stack already holds its views, because several cases reach for one of them by index.
    // Hiding or changing a priority here comes before the first layout pass.
    c.configure(*stack);
    // A width of 0 means the case gave no size, and the stack must then find its own. With a size
    // given there may be slack: in the fill case 200 - 146 = 54 points go to the third view, which
    // grows from 30 to 84.
    if (c.stackSize.width > 0)
      LayoutConstraint::activate({stack->widthAnchor().equalTo(c.stackSize.width),
                                  stack->heightAnchor().equalTo(c.stackSize.height)});
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(stack->frame(), (Rect{{10, 10}, c.expectedStack}));
    double h = stack->frame().size.height;
    for (size_t i = 0; i < views.size(); ++i) {
      // A hidden view's frame is not checked; its row in the table only keeps the indices in step.
      if (views[i]->isHidden()) continue;
      Rect f = views[i]->frame();
      // Turns the distance from the bottom into one from the top. In the 72-point column the first
      // view's upper edge is at 72, so its y becomes 72 - 72 = 0.
      Rect fromTop = Rect::make(f.origin.x, h - f.maxY(), f.size.width, f.size.height);
      EXPECT_EQ(fromTop, c.expected[i]) << "view " << i;
    }
  }
}

TEST(StackViewTest, ArrangedViewsComeAndGo) {
  auto root = test::makeRoot({300, 100});
  auto stack = std::make_shared<StackView>();
  root->addSubview(stack);
  LayoutConstraint::activate({stack->leftAnchor().equalTo(root->leftAnchor()), stack->topAnchor().equalTo(root->topAnchor())});
  auto a = std::make_shared<SizedView>(Size{10, 10}), b = std::make_shared<SizedView>(Size{20, 10});
  stack->addArrangedSubview(a);
  // Index 0 puts b before a although it was added later. The row is then 20 + 8 + 10 = 38 wide,
  // and a starts at 28.
  stack->insertArrangedSubview(b, 0);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(stack->frame().size.width, 38);
  EXPECT_EQ(a->frame().origin.x, 28);
  a->removeFromSuperview();  // leaving the stack's subviews leaves the arrangement too
  EXPECT_EQ(stack->arrangedSubviews().size(), 1u);
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(stack->frame().size.width, 20);
  // The opposite of the step above: here the arrangement ends but the parent stays. The width of 0
  // afterwards shows that a mere subview does not hold the stack open.
  stack->removeArrangedSubview(b.get());  // stays a subview, no longer arranged
  EXPECT_EQ(b->superview(), stack.get());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(stack->frame().size.width, 0);
  // Leaving the arrangement does not switch the automatic constraints back on, so from here on the
  // caller has to position b.
  EXPECT_FALSE(b->translatesAutoresizingMaskIntoConstraints());
}

// A window's content, built as an installer window is: an icon with a glow
// behind it, a headline, a two-line subhead, a row of three equal cards, a
// slot for the main button, and a link at the bottom; 33 constraints.
TEST(StackViewTest, AWindowOfConstraintsFitsTheFramesItsLayoutPromises) {
  auto content = std::make_shared<View>();
  // Without this the view's present frame would turn into constraints of its own and compete with
  // the width of 440 and the chain that sets the height.
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto glow = std::make_shared<View>(), slot = std::make_shared<View>();
  auto icon = std::make_shared<ImageView>();
  auto headline = std::make_shared<Label>("Glimmerpod");
  headline->setFont(FontDescriptor{21, FontWeight::Bold, FontDesign::Rounded});
  headline->setAlignment(TextAlignment::Center);
  auto subhead = std::make_shared<Label>("A radar for your Claude Code sessions, in the menu bar");
  subhead->setWraps(true);
  subhead->setMaximumNumberOfLines(2);
  std::vector<std::shared_ptr<View>> cards;
  for (const char* name : {"App", "hook", "Extension"}) {
    auto card = std::make_shared<View>();
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto box = std::make_shared<View>();
    auto nameLabel = std::make_shared<Label>(name), status = std::make_shared<Label>("Applications");
    // A low priority lets the status text be squeezed. Otherwise a long word could push its card
    // wider than its equal share.
    status->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);
    auto column = std::make_shared<StackView>(StackOrientation::Vertical, std::vector<std::shared_ptr<View>>{box, nameLabel, status});
    column->setSpacing(6);
    card->addSubview(column);
    // Offsets count downwards and towards the trailing side, so those at the bottom and trailing
    // edges are negative. Each column is left 124 - 12 = 112 points wide.
    LayoutConstraint::activate({box->widthAnchor().equalTo(26), box->heightAnchor().equalTo(26),
                                column->topAnchor().equalTo(card->topAnchor(), 12),
                                column->bottomAnchor().equalTo(card->bottomAnchor(), -11),
                                column->leadingAnchor().equalTo(card->leadingAnchor(), 6),
                                column->trailingAnchor().equalTo(card->trailingAnchor(), -6)});
    cards.push_back(card);
  }
  auto row = std::make_shared<StackView>(StackOrientation::Horizontal, cards);
  row->setDistribution(StackDistribution::FillEqually);
  row->setSpacing(8);
  auto primary = std::make_shared<Button>("Install");
  auto progress = std::make_shared<View>();
  // Being hidden takes a view out of a stack's arrangement, but not out of ordinary constraints.
  // This bar and the hidden link below still get frames, and the link still adds to the window's
  // height.
  progress->setHidden(true);
  auto uninstall = std::make_shared<Button>("Uninstall Glimmerpod");
  uninstall->setBordered(false);
  uninstall->setHidden(true);
  // The order of this list is the drawing order from back to front, so the glow has to come before
  // the icon. Joining the tree here also gives the constraints below a common ancestor to relate
  // their views through.
  for (auto v : std::vector<std::shared_ptr<View>>{glow, icon, headline, subhead, row, slot, uninstall}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(v);
  }
  // These two sit in the slot, so their frames are measured from the slot's corner and not the
  // window's.
  for (auto v : std::vector<std::shared_ptr<View>>{primary, progress}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    slot->addSubview(v);
  }
  View& c = *content;
  std::vector<ConstraintPtr> all = {
      c.widthAnchor().equalTo(440),
      icon->centerXAnchor().equalTo(c.centerXAnchor()), icon->topAnchor().equalTo(c.topAnchor(), 26),
      icon->widthAnchor().equalTo(88), icon->heightAnchor().equalTo(88),
      glow->centerXAnchor().equalTo(icon->centerXAnchor()), glow->centerYAnchor().equalTo(icon->centerYAnchor(), -6),
      glow->widthAnchor().equalTo(260), glow->heightAnchor().equalTo(260),
      headline->topAnchor().equalTo(icon->bottomAnchor(), 15), headline->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      headline->trailingAnchor().equalTo(c.trailingAnchor(), -26),
      subhead->topAnchor().equalTo(headline->bottomAnchor(), 6), subhead->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      subhead->trailingAnchor().equalTo(c.trailingAnchor(), -26), subhead->heightAnchor().equalTo(34),
      row->topAnchor().equalTo(subhead->bottomAnchor(), 20), row->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      row->trailingAnchor().equalTo(c.trailingAnchor(), -26), row->heightAnchor().equalTo(94),
      slot->topAnchor().equalTo(row->bottomAnchor(), 20), slot->leadingAnchor().equalTo(c.leadingAnchor(), 26),
      slot->trailingAnchor().equalTo(c.trailingAnchor(), -26), slot->heightAnchor().equalTo(40),
      primary->centerXAnchor().equalTo(slot->centerXAnchor()), primary->centerYAnchor().equalTo(slot->centerYAnchor()),
      progress->centerYAnchor().equalTo(slot->centerYAnchor()), progress->leadingAnchor().equalTo(slot->leadingAnchor(), 14),
      progress->trailingAnchor().equalTo(slot->trailingAnchor(), -14),
      uninstall->centerXAnchor().equalTo(c.centerXAnchor()), uninstall->topAnchor().equalTo(slot->bottomAnchor(), 9),
      uninstall->heightAnchor().equalTo(18), uninstall->bottomAnchor().equalTo(c.bottomAnchor(), -22)};
  // Guards the list itself: a constraint lost or added in an edit stops the test here, before it
  // shows up as a puzzling frame.
  ASSERT_EQ(all.size(), 33u);
  LayoutConstraint::activate(all);
  // The heights of the two views in the slot are set apart from the counted list.
  LayoutConstraint::activate({primary->heightAnchor().equalTo(40), progress->heightAnchor().equalTo(3)});

  Size fitting = content->fittingSize();
  // The headline's height depends on the font, so it is measured and not written down. The other
  // parts of the vertical chain are fixed: 26 + 88 + 15 + 6 + 34 + 20 + 94 + 20 + 40 + 9 + 18 + 22
  // = 392.
  double headlineHeight = headline->intrinsicContentSize().height;
  EXPECT_EQ(fitting.width, 440);
  EXPECT_EQ(fitting.height, 392 + headlineHeight);
  // The fitting size is only an answer; it has to be applied before the layout pass for the frames
  // below to be based on it.
  content->setFrameSize(fitting);
  content->layoutSubtreeIfNeeded();
  EXPECT_TRUE(content->unsatisfiableConstraints().empty());
  EXPECT_EQ(content->frame().size, fitting);
  EXPECT_EQ(uninstall->frame().origin.y, 22);
  EXPECT_EQ(uninstall->frame().size.height, 18);
  // Frames count from the bottom, so the checks climb: 22 + 18 + 9 = 49 for the slot, 49 + 40 + 20
  // = 109 for the row, 109 + 94 + 20 = 223 for the subhead and 223 + 34 + 6 = 263 for the
  // headline. The width is 440 - 2 * 26 = 388.
  EXPECT_EQ(slot->frame(), Rect::make(26, 49, 388, 40));
  EXPECT_EQ(row->frame(), Rect::make(26, 109, 388, 94));
  EXPECT_EQ(subhead->frame(), Rect::make(26, 223, 388, 34));
  EXPECT_EQ(headline->frame().origin.y, 263);
  EXPECT_EQ(headline->frame().size.width, 388);
  EXPECT_EQ(icon->frame().size, (Size{88, 88}));
  EXPECT_EQ(icon->frame().origin.y, 263 + headlineHeight + 15);
  EXPECT_EQ(glow->frame().size, (Size{260, 260}));
  EXPECT_EQ(glow->frame().midX(), icon->frame().midX());
  // The constraint says -6 while the frame shows +6, because constraint offsets run downwards and
  // frame coordinates upwards.
  EXPECT_EQ(glow->frame().midY(), icon->frame().midY() + 6);  // six points higher
  // Two gaps of 8 leave 372 of the 388 points, 124 for each card, so the second card starts at
  // 132.
  for (const auto& card : cards) EXPECT_EQ(card->frame().size.width, 124);
  EXPECT_EQ(cards[1]->frame().origin.x, 132);
  // Centred in the slot's 40 points, a bar of 3 starts at 18.5; half points are kept and not
  // rounded. The margins of 14 leave 388 - 28 = 360.
  EXPECT_EQ(progress->frame(), Rect::make(14, 18.5, 360, 3));
  EXPECT_EQ(primary->frame().midX(), 194);
}

}  // namespace
}  // namespace gp
