// The small controls of the Settings page: the section pill's looks, the
// square permission box, the label that wraps to its width and the
// link-like text button, read from the layer tree after the display cycle.
#include <gtest/gtest.h>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/SectionPill.h"
#include "app/widgets/SquareToggle.h"
#include "app/widgets/TextButton.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using PillsAndToggles = test::WidgetFixture;
using test::layerNamed;

// Puts each control into a state through its public calls, lets the display cycle run with
// `settle` or `show`, and then reads the resulting layers. Colours are compared with the light
// variant of the dynamic colours, the one these views resolve to here. Clicks are delivered
// straight to the control or its recognizer, and a counter in the callback shows whether they
// arrived. The wrapping label is measured before and after layout, because its height depends on
// the width it is given.
TEST_F(PillsAndToggles, APillIsAccentWhenOnCardFilledWhenHoveredAndClearOtherwise) {
  auto pill = std::make_shared<SectionPill>(ctx, "Sounds", 4);
  show(pill, Size{90, SectionPill::kHeight});
  const Color accent = Status::accent(SessionStatus::working, settings).light;
  struct Case {
    bool on, hover;
    Color text, background;
  };
  // One pill goes through all the rows, so the order is also a sequence of transitions: the third
  // row turns it on and ends the hover in one step, and must drop the card fill left by the
  // second.
  const std::vector<Case> cases = {
      {false, false, colors::kSecondaryLabel.light, Color::clear()},
      {false, true, colors::kLabel.light, Theme::cardFill(settings).light},
      {true, false, accent, accent.withAlpha(0.14)},
      {true, true, accent, accent.withAlpha(0.14)},  // the selected pill never shows the hover fill
  };
  const Event e = Event::mouse(EventType::MouseEntered, {1, 1});
  for (const Case& c : cases) {
    // The trace shows the two flags as digits: "01" is off and hovered.
    SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.hover));
    pill->setOn(c.on);
    // Both handlers get the same event; which one is called sets the hover state, not the event's
    // type.
    c.hover ? pill->mouseEntered(e) : pill->mouseExited(e);
    settle();
    EXPECT_EQ(pill->layer()->backgroundColor, c.background);
    // An unchecked cast that relies on "tabLabel" being a text layer.
    EXPECT_EQ(static_cast<const TextLayer&>(*layerNamed(*pill, "tabLabel")).foregroundColor, c.text);
  }
  EXPECT_EQ(pill->layer()->cornerRadius, SectionPill::kCornerRadius);
  // The label is no separate target: the pill takes the click.
  EXPECT_EQ(pill->hitTest(pill->frame().center()), pill.get());
  EXPECT_EQ(pill->hitTest({-5, -5}), nullptr);
}

TEST_F(PillsAndToggles, ThePermissionBoxShowsItsStateAndOnlyReportsClicks) {
  auto box = std::make_shared<SquareToggle>("Granted");
  int clicks = 0;
  box->onClick = [&] { ++clicks; };
  show(box);
  EXPECT_EQ(box->frame().size, (Size{24, 24}));
  EXPECT_EQ(box->layer()->backgroundColor, Color::clear());
  EXPECT_EQ(box->layer()->borderColor, colors::kTertiaryLabel.light);
  EXPECT_EQ(box->layer()->borderWidth, 1.5);
  EXPECT_TRUE(layerNamed(*box, "check")->hidden);

  box->setGranted(true);
  settle();
  EXPECT_EQ(box->layer()->backgroundColor, colors::kGreen.light);
  EXPECT_EQ(box->layer()->borderColor, colors::kGreen.light);
  EXPECT_FALSE(layerNamed(*box, "check")->hidden);
  box->setGranted(true, false);  // no tick to show
  settle();
  EXPECT_TRUE(layerNamed(*box, "check")->hidden);

  // The recognizer is fed directly, without a window to route events. Press and release share the
  // centre of the 24 point box, so together they make one click.
  auto& recognizer = *box->gestureRecognizers().front();
  recognizer.handle(Event::mouse(EventType::LeftMouseDown, {12, 12}));
  recognizer.handle(Event::mouse(EventType::LeftMouseUp, {12, 12}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box->isGranted());  // the owner repaints, not the click
}

TEST_F(PillsAndToggles, AWrappingLabelGrowsTallerAsItGetsNarrower) {
  auto label = std::make_shared<WrappingLabel>(
      "Raise the target window on jump, draw the landing ring, detect the desktop app's status");
  label->setFont(Theme::font(11.5));
  // The label claims no width of its own; its container decides, and the height follows from that.
  EXPECT_EQ(label->intrinsicContentSize().width, kNoIntrinsicMetric);
  const double wide = label->heightForWidth(600), narrow = label->heightForWidth(200),
               narrower = label->heightForWidth(120);
  // The comparisons are strict, so the sample text must be long enough to need more lines at each
  // step, from 600 to 200 to 120 points. A much shorter text would give equal heights and fail.
  EXPECT_LT(wide, narrow);
  EXPECT_LT(narrow, narrower);
  show(label, Size{200, narrow});
  // Layout passes the actual width on to the label. Without that, the intrinsic height would not
  // match the 200 points it is shown at.
  EXPECT_EQ(label->preferredMaxLayoutWidth(), 200);
  EXPECT_EQ(label->intrinsicContentSize().height, narrow);
}

TEST_F(PillsAndToggles, ATextButtonIsTheAccentInItsOwnWidth) {
  auto button = std::make_shared<TextButton>(ctx, "Restore");
  int pressed = 0;
  button->setAction([&](Control&) { ++pressed; });
  show(button);
  // Guards the dereference on the next line.
  ASSERT_TRUE(button->titleLayer().attributedString);
  const TextStyle& style = button->titleLayer().attributedString->runs()[0].style;
  EXPECT_EQ(style.color, Status::accent(SessionStatus::working, settings).light);
  EXPECT_EQ(style.font.size, TextButton::kFontSize);
  EXPECT_FALSE(button->isBordered());
  EXPECT_EQ(button->contentHuggingPriority(LayoutAxis::Horizontal), 1000);
  button->performClick();
  // The action has run by the time `performClick` returns, so no `settle` is needed before the
  // check.
  EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace gp
