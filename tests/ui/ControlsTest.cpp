// Each control's states and actions, driven through a host as a user would.
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextClipboard.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/VisualEffectView.h"
#include "tests/ui/UiTestViews.h"

namespace gp {
namespace {

// A clipboard that answers a read at once or, while held, when told.
struct TestClipboard final : TextClipboard {
  std::optional<std::string> text;
  // Set by a test that wants to decide itself when a paste is answered.
  bool hold = false;
  // Held replies in the order they were asked for. The test calls them by index and passes the
  // text itself.
  std::vector<TextReply> waiting;
  void setText(std::string t) override { text = std::move(t); }
  void readText(TextReply reply) override {
    if (hold)
      waiting.push_back(std::move(reply));
    else
      reply(text);
  }
};

// One control placed at (10, 10) in a 400 × 100 host, with its actions counted.
template <typename C>
struct Stage {
  // Declared before host, which is given its address: members are built in this order and
  // destroyed in reverse, so the clipboard outlives the host.
  TestClipboard clipboard;
  ViewHost host{ViewHostServices{nullptr, nullptr, nullptr, nullptr, &clipboard}};
  std::shared_ptr<View> root = test::makeRoot({400, 100});
  std::shared_ptr<C> control;
  int actions = 0;

  // The extra arguments go to the control's constructor. The closing update matters: it lets the
  // layers take their first state, so a test can tell a later change from the initial setup.
  template <typename... Args>
  explicit Stage(Size size, Args&&... args) : control(std::make_shared<C>(std::forward<Args>(args)...)) {
    control->setFrame(Rect{{10, 10}, size});
    root->addSubview(control);
    host.setRootView(root);
    // The counter is reached through this, so a Stage has to stay where it was built.
    control->setAction([this](Control&) { ++actions; });
    host.updateIfNeeded();
  }
  // A point in the control's own coordinates, in the host's.
  Point at(double x, double y) const { return control->convertPointTo({x, y}, nullptr); }
  // Events go to the host and not straight to the control, so finding the view under the pointer
  // and following a drag are tested along with it.
  void press(Point p) { host.sendEvent(Event::mouse(EventType::LeftMouseDown, p)); }
  void drag(Point p) { host.sendEvent(Event::mouse(EventType::LeftMouseDragged, p)); }
  void release(Point p) { host.sendEvent(Event::mouse(EventType::LeftMouseUp, p)); }
  void click(Point p) {
    press(p);
    release(p);
  }
  // Keys known by their code, such as the arrows, may pass empty chars; typed text passes code 0
  // in these tests.
  void type(uint16_t code, std::string chars, Modifiers m = 0) {
    host.sendEvent(Event::key(EventType::KeyDown, code, std::move(chars), m));
  }
};

// An opaque black square. The scale is pixels per point, so 32 pixels at scale 2 measure 16
// points.
std::shared_ptr<const Image> square(int pixels, double scale = 1) {
  Image img(pixels, pixels, scale);
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) img.setPixel(x, y, {0, 0, 0, 255});
  return std::make_shared<const Image>(std::move(img));
}

// ---- Label ------------------------------------------------------------------

TEST(LabelTest, SizesItselfToItsTextAndWraps) {
  auto label = std::make_shared<Label>("Sessions");
  Size one = label->intrinsicContentSize();
  EXPECT_GT(one.width, 30);
  EXPECT_GT(one.height, 10);
  EXPECT_GT(label->firstBaselineOffsetFromTop(), 0);
  EXPECT_LT(label->firstBaselineOffsetFromTop(), one.height);
  label->setText("Sessions Sessions");
  // Text is compared by ratio, since exact widths depend on the font. Two words and a space must
  // clearly exceed one word.
  EXPECT_GT(label->intrinsicContentSize().width, one.width * 1.5);
  // Measures are kept per text and font: the same word larger measures larger.
  auto big = std::make_shared<Label>("Sessions");
  big->setFont(FontDescriptor::system(26));
  EXPECT_GT(big->intrinsicContentSize().width, one.width * 1.5);
  EXPECT_EQ(std::make_shared<Label>("Sessions")->intrinsicContentSize(), one);
  // Wrapping at a preferred width: narrower and taller.
  label->setText("A radar for your Claude Code sessions, in the menu bar");
  Size wide = label->intrinsicContentSize();
  label->setWraps(true);
  label->setPreferredMaxLayoutWidth(120);
  Size wrapped = label->intrinsicContentSize();
  EXPECT_LE(wrapped.width, 120);
  // More than two lines high means at least three, so the limit of two lines set next really has
  // something to cut.
  EXPECT_GT(wrapped.height, 2 * one.height);
  label->setMaximumNumberOfLines(2);
  EXPECT_LT(label->intrinsicContentSize().height, wrapped.height);
  // The layer takes its truncation mode when the label displays, not when the limit is set.
  label->displayIfNeeded();
  EXPECT_EQ(label->textLayer().truncationMode, TruncationMode::Tail);
  EXPECT_LT(wrapped.width, wide.width);
  // An empty label is one line high and zero wide.
  label->setText("");
  label->setWraps(false);
  EXPECT_EQ(label->intrinsicContentSize().width, 0);
  // The height is kept although there is nothing to draw, so clearing a label does not flatten the
  // line it stands on.
  EXPECT_EQ(label->intrinsicContentSize().height, one.height);
}

TEST(LabelTest, ShowsAttributedTextAndFollowsTheAppearance) {
  // The text layer takes the label's values when the label displays.
  auto label = std::make_shared<Label>("plain");
  label->setTextColor(colors::kSecondaryLabel);
  label->displayIfNeeded();
  EXPECT_EQ(label->textLayer().foregroundColor, colors::kSecondaryLabel.light);
  label->setAppearance(Appearance::Dark);
  // The change of appearance is only noted here; the layer gets the dark colour when the label
  // displays.
  EXPECT_TRUE(label->needsDisplay());
  label->displayIfNeeded();
  EXPECT_EQ(label->textLayer().foregroundColor, colors::kSecondaryLabel.dark);
  // Runs in a dynamic colour are resolved for the label's appearance.
  AttributedString rich("Uninstall", TextStyle{FontDescriptor::system(11.5, FontWeight::Medium), Color::rgb(1, 0, 0), true});
  // The pair holds the light colour first and the dark one second: blue, then yellow. The label is
  // still Dark at this point, so yellow is expected below until it turns Light.
  rich.append(" now", TextStyle::dynamic(FontDescriptor::system(11.5), {Color::rgb(0, 0, 1), Color::rgb(1, 1, 0)}));
  label->setAttributedText(rich);
  label->displayIfNeeded();
  label->setAttributedText(rich);  // the same text again changes nothing
  EXPECT_FALSE(label->needsDisplay());
  EXPECT_EQ(label->text(), "Uninstall now");
  ASSERT_TRUE(label->textLayer().attributedString);
  EXPECT_TRUE(label->textLayer().attributedString->runs()[0].style.underline);
  EXPECT_EQ(label->textLayer().attributedString->runs()[1].style.color, Color::rgb(1, 1, 0));
  label->setAppearance(Appearance::Light);
  label->displayIfNeeded();
  EXPECT_EQ(label->textLayer().attributedString->runs()[1].style.color, Color::rgb(0, 0, 1));
  label->setText("back to plain");
  label->displayIfNeeded();
  // Plain text must drop the attributed string from the layer, or the old runs would go on
  // showing.
  EXPECT_FALSE(label->textLayer().attributedString);
  // Invalid bytes never reach the layer.
  label->setText("bad \xff byte");
  // The byte 0xFF cannot occur in UTF-8. It is replaced by U+FFFD, whose encoding is EF BF BD, and
  // the text around it stays.
  EXPECT_EQ(label->text(), "bad \xEF\xBF\xBD byte");
}

// ---- Button -----------------------------------------------------------------

TEST(ButtonTest, ClicksSendTheActionOnlyWhenReleasedInside) {
  Stage<Button> s({80, 22}, "Install");
  s.click(s.at(40, 11));
  EXPECT_EQ(s.actions, 1);
  // Pressed, dragged out: no longer highlighted, and released outside: nothing.
  s.press(s.at(40, 11));
  // The highlight comes with the press, while the action waits for the release.
  EXPECT_TRUE(s.control->isHighlighted());
  s.drag(s.at(200, 11));
  EXPECT_FALSE(s.control->isHighlighted());
  s.release(s.at(200, 11));
  EXPECT_EQ(s.actions, 1);
  s.control->setEnabled(false);
  s.click(s.at(40, 11));
  // A click from code respects the disabled state just as the mouse does.
  s.control->performClick();
  EXPECT_EQ(s.actions, 1);
}

TEST(ButtonTest, KindsThatKeepAStateChangeItWhenClicked) {
  struct Case {
    ButtonType type;
    ControlState afterOne, afterTwo;
  };
  // Momentary buttons keep no state and a radio button stays on when clicked again; the other two
  // flip, so two clicks bring them back.
  const Case cases[] = {
      {ButtonType::MomentaryPushIn, ControlState::Off, ControlState::Off},
      {ButtonType::Toggle, ControlState::On, ControlState::Off},
      {ButtonType::Checkbox, ControlState::On, ControlState::Off},
      {ButtonType::Radio, ControlState::On, ControlState::On},
  };
  for (const auto& c : cases) {
    Stage<Button> s({80, 22}, "Option");
    s.control->setButtonType(c.type);
    s.click(s.at(5, 11));
    EXPECT_EQ(s.control->state(), c.afterOne) << static_cast<int>(c.type);
    s.click(s.at(5, 11));
    EXPECT_EQ(s.control->state(), c.afterTwo) << static_cast<int>(c.type);
    // The action follows the click and not the state, so it counts twice even where the state did
    // not change.
    EXPECT_EQ(s.actions, 2);
  }
  Stage<Button> box({80, 22}, "Check");
  box.control->setButtonType(ButtonType::Checkbox);
  // The type was set after the Stage had done its own update, so another one is needed before the
  // mark is looked at.
  box.host.updateIfNeeded();
  EXPECT_TRUE(box.control->backingLayer().sublayerNamed("mark")->hidden);
  box.control->setState(ControlState::On);
  // The setter marks the box; the tick shows at the host's next update.
  EXPECT_TRUE(box.control->backingLayer().sublayerNamed("mark")->hidden);
  box.host.updateIfNeeded();
  EXPECT_FALSE(box.control->backingLayer().sublayerNamed("mark")->hidden);
  EXPECT_EQ(box.actions, 0);  // setting the state is not a click
}

TEST(ButtonTest, KeyEquivalentsClickTheButton) {
  Stage<Button> s({80, 22}, "Stats");
  s.control->setKeyEquivalent("2", modifier::kCommand);
  s.type(19, "2", modifier::kCommand);
  EXPECT_EQ(s.actions, 1);
  s.type(19, "2");  // without Command: not the equivalent
  // An extra modifier counts as a different shortcut: the match is exact, not "at least Command".
  s.type(19, "2", modifier::kCommand | modifier::kOption);
  EXPECT_EQ(s.actions, 1);
  // A hidden button gives up its shortcut, so a key cannot set off something the user does not
  // see.
  s.control->setHidden(true);
  s.type(19, "2", modifier::kCommand);
  EXPECT_EQ(s.actions, 1);
}

// A plain object that is neither view nor control, to show what a target may be.
struct Owner {
  int calls = 0;
  void tapped(Control&) { ++calls; }
};

TEST(ButtonTest, TargetsAreHeldWeakly) {
  Stage<Button> s({80, 22}, "Go");
  auto owner = std::make_shared<Owner>();
  s.control->setTarget(owner, &Owner::tapped);
  s.control->performClick();
  EXPECT_EQ(owner->calls, 1);
  // Watches the owner without keeping it alive. If the button held a strong reference, the reset
  // below would not make this expire.
  std::weak_ptr<Owner> weak = owner;
  owner.reset();
  EXPECT_TRUE(weak.expired());
  s.control->performClick();  // nothing to call, nothing breaks
}

// A font set after the title sizes the button (and its title) anew.
TEST(ButtonTest, ANewFontMeasuresTheTitleAgain) {
  auto button = std::make_shared<Button>("Random");
  // Without a border the size follows the title, so both width and height can show the new font.
  button->setBordered(false);
  const Size before = button->intrinsicContentSize();
  button->setFont(FontDescriptor::system(26));
  const Size after = button->intrinsicContentSize();
  EXPECT_GT(after.width, before.width * 1.6);
  EXPECT_GT(after.height, before.height * 1.4);
}

TEST(ButtonTest, SizesAndLayersFollowStyleTitleAndImage) {
  auto plain = std::make_shared<Button>("Install");
  plain->setBordered(false);
  Size content = plain->intrinsicContentSize();
  auto bordered = std::make_shared<Button>("Install");
  // Compared with the borderless button, so the test does not depend on the font's exact width.
  EXPECT_EQ(bordered->intrinsicContentSize().width, content.width + 24);
  EXPECT_EQ(bordered->intrinsicContentSize().height, 22);
  plain->displayIfNeeded();
  bordered->displayIfNeeded();
  EXPECT_TRUE(plain->backingLayer().hidden);
  EXPECT_FALSE(bordered->backingLayer().hidden);
  // The button never touches its own layer, which subclasses style.
  EXPECT_EQ(bordered->layer()->backgroundColor, Color::clear());

  auto icon = std::make_shared<Button>("Pin");
  icon->setImage(square(32, 2));  // 16 × 16 points
  icon->setImagePosition(ImagePosition::ImageOnly);
  icon->setBordered(false);
  // The title "Pin" adds nothing to the size: 32 pixels at scale 2 are the 16 points expected.
  EXPECT_EQ(icon->intrinsicContentSize(), (Size{16, 16}));
  icon->displayIfNeeded();
  EXPECT_TRUE(icon->titleLayer().hidden);
  EXPECT_FALSE(icon->imageLayer().hidden);
  icon->setContentTintColor(DynamicColor::fixed(Color::rgb(1, 0, 0)));
  icon->displayIfNeeded();
  ASSERT_TRUE(icon->imageLayer().contents);
  // The source pixel is opaque black. Red shows that the tint replaces the colour and keeps the
  // alpha; multiplying the two would have left black.
  EXPECT_EQ(icon->imageLayer().contents->pixel(3, 3), (Rgba8{255, 0, 0, 255}));
  icon->setImagePosition(ImagePosition::NoImage);  // draws no image of its own
  icon->displayIfNeeded();
  EXPECT_TRUE(icon->imageLayer().hidden);
  EXPECT_FALSE(icon->titleLayer().hidden);

  AttributedString title("Install", TextStyle{FontDescriptor::system(13, FontWeight::Semibold), Color::white(1)});
  plain->setAttributedTitle(title);
  // The attributed title also supplies the plain one, so code that reads title() need not know
  // which was set.
  EXPECT_EQ(plain->title(), "Install");
  plain->displayIfNeeded();
  ASSERT_TRUE(plain->titleLayer().attributedString);
  plain->setEnabled(false);
  plain->displayIfNeeded();
  // Disabling fades the whole title layer, which works for a title whose runs bring their own
  // colours.
  EXPECT_EQ(plain->titleLayer().opacity, 0.5);
}

// ---- Image view, switch -------------------------------------------------------

TEST(ImageViewTest, SizeScalingAndTint) {
  auto view = std::make_shared<ImageView>(square(40, 2));
  EXPECT_EQ(view->intrinsicContentSize(), (Size{20, 20}));
  view->setFrame(Rect::make(0, 0, 10, 10));
  // The image measures 20 points: too large for this frame of 10, so it is shrunk, and smaller
  // than the frame of 50 below, where it keeps its size.
  view->layout();
  EXPECT_EQ(view->layer()->contentsGravity, ContentsGravity::ResizeAspect);  // shrunk to fit
  view->setFrame(Rect::make(0, 0, 50, 50));
  view->layout();
  EXPECT_EQ(view->layer()->contentsGravity, ContentsGravity::Center);  // shown at its size
  view->setImageScaling(ImageScaling::ProportionallyUpOrDown);
  // No layout call in between: the setter updates the layer itself, and so do the tint and the
  // appearance below.
  EXPECT_EQ(view->layer()->contentsGravity, ContentsGravity::ResizeAspect);
  view->setContentTintColor(DynamicColor{Color::rgb(0, 1, 0), Color::rgb(0, 0, 1)});
  EXPECT_EQ(view->layer()->contents->pixel(1, 1), (Rgba8{0, 255, 0, 255}));
  view->setAppearance(Appearance::Dark);
  EXPECT_EQ(view->layer()->contents->pixel(1, 1), (Rgba8{0, 0, 255, 255}));
  view->setImage(nullptr);
  // Without an image the view states no preferred width at all, which is different from asking for
  // a width of 0.
  EXPECT_EQ(view->intrinsicContentSize().width, kNoIntrinsicMetric);
  EXPECT_FALSE(view->layer()->contents);
}

TEST(SwitchTest, ClicksFlipItAndSettingDoesNotAct) {
  Stage<Switch> s(Switch::kSize);
  // Read after the Stage's update, so this is where the knob truly rests when off.
  double offX = s.control->knobLayer().frame().origin.x;
  s.click(s.at(10, 10));
  EXPECT_TRUE(s.control->isOn());
  EXPECT_EQ(s.actions, 1);
  // The layers follow at the host's next update, not in the setter.
  EXPECT_EQ(s.control->knobLayer().frame().origin.x, offX);
  s.host.updateIfNeeded();
  EXPECT_GT(s.control->knobLayer().frame().origin.x, offX);
  s.control->setOn(false);
  EXPECT_EQ(s.actions, 1);
  s.host.updateIfNeeded();
  EXPECT_EQ(s.control->knobLayer().frame().origin.x, offX);
  s.press(s.at(10, 10));
  s.release(s.at(100, 10));  // released elsewhere
  s.control->setEnabled(false);
  s.click(s.at(10, 10));
  // Still off from setOn(false) above: neither the abandoned press nor the click on the disabled
  // switch flipped it.
  EXPECT_FALSE(s.control->isOn());
  EXPECT_EQ(s.actions, 1);
}

// ---- Pop-up button ------------------------------------------------------------

TEST(PopUpButtonTest, ItemsSeparatorsAndSelection) {
  // Separators take an index too: None is 0, the separator 1, then Basso 2, Blow 3 and Glass 4.
  PopUpButton p({"None"});
  p.addSeparator();
  p.addItems({"Basso", "Blow", "Glass"});
  EXPECT_EQ(p.numberOfItems(), 5u);
  EXPECT_EQ(p.titleOfSelectedItem(), "None");  // the first item starts selected
  struct Case {
    const char* name;
    // Kept as a function so that the selection happens inside the loop. The cases run in order,
    // and one starts from the selection the previous one left.
    std::function<bool()> select;
    bool accepted;
    int selected;
  };
  // Refusals come in two kinds: picking a separator leaves the selection alone, while a title or
  // an index that does not exist clears it to -1.
  const Case cases[] = {
      {"by title", [&] { return p.selectItem("Blow"); }, true, 3},
      {"a separator", [&] { return p.selectItem(1); }, false, 3},
      {"by index", [&] { return p.selectItem(4); }, true, 4},
      {"a missing title", [&] { return p.selectItem("Tink"); }, false, -1},
      {"past the end", [&] { return p.selectItem(9); }, false, -1},
      {"first again", [&] { return p.selectItem(0); }, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.select(), c.accepted) << c.name;
    EXPECT_EQ(p.indexOfSelectedItem(), c.selected) << c.name;
  }
  p.setItemEnabled(2, false);
  EXPECT_FALSE(p.selectItem("Basso"));
  p.selectItem("Glass");
  // Glass moves from index 4 to 3, and the selection has to move with the item instead of staying
  // on the number.
  p.removeItem(0);
  EXPECT_EQ(p.titleOfSelectedItem(), "Glass");
  EXPECT_EQ(p.itemTitles(), (std::vector<std::string>{"", "Basso", "Blow", "Glass"}));
  p.removeItem(3);  // the selected one goes: the first selectable item takes over
  // The separator and the disabled Basso come first but cannot be selected, so Blow is the first
  // that can.
  EXPECT_EQ(p.titleOfSelectedItem(), "Blow");
}

TEST(PopUpButtonTest, AClickOffersTheItemsAndAPickActs) {
  Stage<PopUpButton> s({130, 22}, std::vector<std::string>{"0s", "5s", "10s"});
  s.click(s.at(60, 11));
  // The click leaves a request with the host, which waits until the test picks an item or
  // dismisses it.
  ASSERT_TRUE(s.host.pendingPopUp());
  EXPECT_EQ(s.host.pendingPopUp()->items.size(), 3u);
  EXPECT_EQ(s.host.pendingPopUp()->selectedIndex, 0);
  EXPECT_TRUE(s.host.choosePopUpItem(2));
  EXPECT_EQ(s.control->titleOfSelectedItem(), "10s");
  // The pick marks the button; its title layer follows at the next update.
  EXPECT_EQ(s.control->titleLayer().string, "0s");
  s.host.updateIfNeeded();
  EXPECT_EQ(s.control->titleLayer().string, "10s");
  EXPECT_EQ(s.actions, 1);
  EXPECT_FALSE(s.host.pendingPopUp());
  // Dismissed: nothing changes and no action.
  s.click(s.at(60, 11));
  s.host.dismissPopUp();
  EXPECT_EQ(s.actions, 1);
  // Dismissing withdrew the request, so a late pick has nothing to answer and is refused.
  EXPECT_FALSE(s.host.choosePopUpItem(0));
  EXPECT_GE(s.control->intrinsicContentSize().width, 40);
}

// ---- Slider ---------------------------------------------------------------------

TEST(SliderTest, PressDragAndReleaseSetTheValue) {
  for (bool continuous : {true, false}) {
    Stage<Slider> s({118, 20}, 0.5, 0.0, 1.0);  // track from 9 to 109: 100 points
    s.control->setContinuous(continuous);
    s.press(s.at(9 + 20, 10));
    // The value is (x - 9) / 100 on this track: 29 gives 0.2 and 79 gives 0.7. The drag to 500
    // runs past the end and is clamped to 1.
    EXPECT_NEAR(s.control->doubleValue(), 0.2, 1e-9);
    s.drag(s.at(9 + 70, 10));
    EXPECT_NEAR(s.control->doubleValue(), 0.7, 1e-9);
    s.drag(s.at(500, 10));
    EXPECT_EQ(s.control->doubleValue(), 1);
    // A continuous slider acts on the press and on both drags, which makes 3, and once more on the
    // release. Otherwise the release alone acts.
    EXPECT_EQ(s.actions, continuous ? 3 : 0);
    s.release(s.at(500, 10));
    EXPECT_EQ(s.actions, continuous ? 4 : 1);
    s.host.updateIfNeeded();
    EXPECT_NEAR(s.control->knobLayer().frame().midX(), s.control->positionFor(1), 1e-9);
    // A setter only marks the slider: the knob moves at the host's next update.
    s.control->setDoubleValue(0);
    EXPECT_NEAR(s.control->knobLayer().frame().midX(), s.control->positionFor(1), 1e-9);
    s.host.updateIfNeeded();
    EXPECT_NEAR(s.control->knobLayer().frame().midX(), s.control->positionFor(0), 1e-9);
  }
  // The limits arrive the wrong way round and are swapped. Without that, 7 would lie outside them
  // and could not be kept.
  Slider reversed(7, 10, 0);
  EXPECT_EQ(reversed.minValue(), 0);
  EXPECT_EQ(reversed.maxValue(), 10);
  EXPECT_EQ(reversed.doubleValue(), 7);
  reversed.setDoubleValue(-3);
  EXPECT_EQ(reversed.doubleValue(), 0);
}

// ---- Segmented control ----------------------------------------------------------

TEST(SegmentedControlTest, TrackingModesDecideWhatStaysSelected) {
  Stage<SegmentedControl> s({240, 24}, std::vector<std::string>{"Today", "Week", "Month"});
  s.control->layout();
  auto clickSegment = [&](int i) {
    // The frame is asked for at the time of the click, so the helper follows the layout instead of
    // fixed positions.
    Rect f = s.control->frameOfSegment(i);
    s.click(s.at(f.midX(), f.midY()));
  };
  // The extra room is shared: the segments fill the control, edge to edge.
  EXPECT_EQ(s.control->frameOfSegment(0).minX(), 0);
  EXPECT_NEAR(s.control->frameOfSegment(2).maxX(), 240, 1e-9);
  // Exactly equal edges: a gap would swallow clicks and an overlap would make them ambiguous.
  EXPECT_EQ(s.control->frameOfSegment(1).minX(), s.control->frameOfSegment(0).maxX());
  clickSegment(1);
  EXPECT_EQ(s.control->selectedSegment(), 1);
  clickSegment(2);
  EXPECT_FALSE(s.control->isSelected(1));
  EXPECT_TRUE(s.control->isSelected(2));
  EXPECT_EQ(s.actions, 2);

  // Month is still selected from before the change of mode, so clicking it turns it off, while the
  // click on Today adds Today.
  s.control->setTrackingMode(SegmentTracking::SelectAny);
  clickSegment(0);
  clickSegment(2);
  EXPECT_TRUE(s.control->isSelected(0));
  EXPECT_FALSE(s.control->isSelected(2));
  // Here selectedSegment() names the segment clicked last, even though that click deselected it.
  // Use isSelected() to learn what is on.
  EXPECT_EQ(s.control->selectedSegment(), 2);

  s.control->setTrackingMode(SegmentTracking::Momentary);
  // -1 already means "no segment", so -2 marks that the action has not run.
  int seen = -2;
  // Reads the selection inside the action, because a momentary control forgets it afterwards: 1
  // during the call, -1 once the click is over.
  s.control->setAction([&](Control& c) { seen = static_cast<SegmentedControl&>(c).selectedSegment(); });
  clickSegment(1);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(s.control->selectedSegment(), -1);
  EXPECT_FALSE(s.control->isSelected(1));

  s.control->setSegmentEnabled(false, 0);
  seen = -2;
  clickSegment(0);
  // The untouched marker proves that a disabled segment sends no action.
  EXPECT_EQ(seen, -2);
}

// A click or a setter only marks the control: the segments' layers are
// rebuilt at the host's next update, once, however many changes came.
TEST(SegmentedControlTest, ClicksAndSettersRebuildTheSegmentsInTheDisplayPass) {
  Stage<SegmentedControl> s({240, 24}, std::vector<std::string>{"Today", "Week", "Month"});
  // The container stays in place while its sublayers are replaced, so this reference can be used
  // before and after the update.
  const Layer& segments = *s.control->layer()->findLayer("segments");
  ASSERT_FALSE(segments.sublayers().empty());
  // The identity of the first sublayer tells whether the segments were rebuilt.
  const Layer* before = segments.sublayers().front().get();
  const Rect second = s.control->frameOfSegment(1);
  s.click(s.at(second.midX(), second.midY()));
  s.control->setSelectedSegment(2);
  s.control->setSegmentEnabled(false, 0);
  EXPECT_EQ(segments.sublayers().front().get(), before);
  s.host.updateIfNeeded();
  EXPECT_NE(segments.sublayers().front().get(), before);
  EXPECT_EQ(s.control->selectedSegment(), 2);
  // The click accounts for the one action; the two setters after it add none.
  EXPECT_EQ(s.actions, 1);
}

// ---- Search field ---------------------------------------------------------------

TEST(SearchFieldTest, TypingDeletingAndClearing) {
  Stage<SearchField> s({200, 22});
  s.control->setPlaceholder("Search");
  s.host.updateIfNeeded();
  // The placeholder is drawn by the same layer as the value, so the layer's string and
  // stringValue() differ while the field is empty.
  EXPECT_EQ(s.control->textLayer().string, "Search");
  s.click(s.at(100, 11));  // focuses it
  EXPECT_EQ(s.host.firstResponder(), s.control.get());
  EXPECT_TRUE(s.control->isEditing());
  s.type(0, "g");
  s.type(0, "p");
  s.type(0, "\xE4\xBC\x9A");  // 会
  EXPECT_EQ(s.control->stringValue(), "gp\xE4\xBC\x9A");
  EXPECT_EQ(s.actions, 3);  // continuous: every change
  // The last character is three bytes long. Delete must take it as a whole, or a broken sequence
  // would remain.
  s.type(keycode::kDelete, "\x7f");
  EXPECT_EQ(s.control->stringValue(), "gp");
  s.type(keycode::kLeftArrow, "");
  s.type(0, "-");
  // The arrow moved the insertion point between g and p, so the dash lands there and the point
  // ends up behind it, at 2.
  EXPECT_EQ(s.control->stringValue(), "g-p");
  EXPECT_EQ(s.control->insertionPoint(), 2u);
  s.type(keycode::kForwardDelete, "");
  EXPECT_EQ(s.control->stringValue(), "g-");
  int before = s.actions;
  // Return acts although the text did not change.
  s.type(keycode::kReturn, "\r");
  EXPECT_EQ(s.actions, before + 1);
  // Command keys are shortcuts, not text.
  s.type(0, "a", modifier::kCommand);
  EXPECT_EQ(s.control->stringValue(), "g-");
  s.type(keycode::kEscape, "\x1b");
  EXPECT_EQ(s.control->stringValue(), "");
  // The keys only mark the field: its text layer follows at the next update.
  s.host.updateIfNeeded();
  EXPECT_EQ(s.control->textLayer().string, "Search");
  // Return and Escape make the two; the Command key in between changed no text and so sent
  // nothing.
  EXPECT_EQ(s.actions, before + 2);
}

TEST(SearchFieldTest, TheFocusRingShowsWhileEditingUnlessTurnedOff) {
  Stage<SearchField> s({200, 22});
  // Looks the layer up again on each call, so the value is the one after the latest update.
  auto border = [&] { return s.control->layer()->findLayer("field")->borderColor; };
  const Color plain = border();
  s.click(s.at(100, 11));
  ASSERT_TRUE(s.control->isEditing());
  s.host.updateIfNeeded();
  EXPECT_NE(border(), plain);
  s.control->setShowsFocusRing(false);
  s.host.updateIfNeeded();
  EXPECT_EQ(border(), plain);
  // The ring is mere decoration: turning it off must not end the editing.
  EXPECT_TRUE(s.control->isEditing());
}

TEST(SearchFieldTest, TheCancelButtonClearsAndANonContinuousFieldWaits) {
  Stage<SearchField> s({200, 22});
  s.control->setContinuous(false);
  s.host.makeFirstResponder(s.control.get());
  s.type(0, "abc");
  EXPECT_EQ(s.actions, 0);
  // Taken while there is text, since the button's rectangle is empty in an empty field.
  Rect cancel = s.control->cancelButtonRect();
  ASSERT_FALSE(cancel.isEmpty());
  s.click(s.at(cancel.midX(), cancel.midY()));
  EXPECT_EQ(s.control->stringValue(), "");
  // Clearing by the button acts at once, even in a field that does not report typing.
  EXPECT_EQ(s.actions, 1);
  EXPECT_TRUE(s.control->cancelButtonRect().isEmpty());
  s.control->setStringValue("set \x01 by code");
  // The control character is dropped and the spaces on both sides of it stay, hence the two in a
  // row.
  EXPECT_EQ(s.control->stringValue(), "set  by code");
  EXPECT_EQ(s.actions, 1);
}

// The hex field's complaint: select all, then typing replaces the value,
// however the user selected it.
TEST(SearchFieldTest, WhatSelectsAllMakesTypingReplaceTheValue) {
  struct Case {
    const char* name;
    // Gets the whole Stage, so a case can use the mouse as well as the keyboard.
    std::function<void(Stage<SearchField>&)> selectAll;
  };
  const Case cases[] = {
      {"Control-A", [](auto& s) { s.type(0, "\x01", modifier::kControl); }},
      {"Control-Shift-A", [](auto& s) { s.type(0, "\x01", modifier::kControl | modifier::kShift); }},
      {"Super-A", [](auto& s) { s.type(0, "a", modifier::kCommand); }},
      {"a triple click", [](auto& s) {
         s.host.sendEvent(Event::mouse(EventType::LeftMouseDown, s.at(20, 11), 3));
         s.host.sendEvent(Event::mouse(EventType::LeftMouseUp, s.at(20, 11), 3));
       }},
      {"Home, then Shift-End", [](auto& s) {
         s.type(keycode::kHome, "");
         s.type(keycode::kEnd, "", modifier::kShift);
       }},
      {"Shift-Left to the start", [](auto& s) {
         // Four steps cover the four characters of "#257", starting from the end, where the click
         // before put the insertion point.
         for (int i = 0; i < 4; ++i) s.type(keycode::kLeftArrow, "", modifier::kShift);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage<SearchField> s({200, 22});
    s.control->setShowsSearchIcon(false);
    s.control->setStringValue("#257");
    // Gives the field the keyboard and sets a known starting point, on which the cases using Shift
    // rely.
    s.click(s.at(120, 11));  // after the text, short of the cancel button
    c.selectAll(s);
    EXPECT_EQ(s.control->selectedText(), "#257");
    // The selection and caret layers follow at the update, while selectedText() is right at once.
    s.host.updateIfNeeded();
    EXPECT_FALSE(s.control->layer()->findLayer("selection")->hidden) << "the selection shows";
    EXPECT_TRUE(s.control->layer()->findLayer("caret")->hidden);
    // The first key replaces the selection and the others add to it. Had the selection failed, the
    // old "#257" would still be in the result.
    for (const char* key : {"#", "0", "0", "A", "A", "8", "8"}) s.type(0, key);
    EXPECT_EQ(s.control->stringValue(), "#00AA88");
  }
}

TEST(SearchFieldTest, CopyCutAndPasteGoThroughTheClipboard) {
  Stage<SearchField> s({200, 22});
  s.control->setShowsSearchIcon(false);
  s.control->setStringValue("#00AA88 and more");
  s.click(s.at(120, 11));
  // A double click takes the word under the pointer, not the "#".
  const double x = 6 + measureText("#00A", s.control->font()).size.width;
  // The pointer is put after "#00A", inside the word. The 2 is the click count carried by the
  // event, so no first click has to be sent.
  s.host.sendEvent(Event::mouse(EventType::LeftMouseDown, s.at(x, 11), 2));
  EXPECT_EQ(s.control->selectedText(), "00AA88");
  // Control shortcuts arrive as control characters, Command ones as plain letters with the
  // modifier; both ways are used in this test.
  s.type(0, "\x03", modifier::kControl);  // copy
  EXPECT_EQ(s.clipboard.text, "00AA88");
  EXPECT_EQ(s.control->stringValue(), "#00AA88 and more");
  s.type(0, "x", modifier::kCommand);  // cut
  // The double click's selection survived the copy, so the cut removes the same word.
  EXPECT_EQ(s.control->stringValue(), "# and more");
  s.type(keycode::kEnd, "");
  s.clipboard.text = "123\nsecond line";
  const int before = s.actions;
  s.type(0, "\x16", modifier::kControl);  // paste: one line only
  EXPECT_EQ(s.control->stringValue(), "# and more123");
  // A paste is one change however long the text is, so it sends one action.
  EXPECT_EQ(s.actions, before + 1);
  // Other shortcuts stay with menus and windows.
  s.type(0, "\x17", modifier::kControl);  // Control-W
  s.type(0, "a", modifier::kControl | modifier::kOption);
  EXPECT_EQ(s.control->stringValue(), "# and more123");
  // Control-Option-A must not pass for Control-A, which would have selected the text.
  EXPECT_EQ(s.control->selectedText(), "");
  // A drag selects from where it started.
  s.press(s.at(6, 11));
  s.drag(s.at(6 + measureText("# and", s.control->font()).size.width, 11));
  EXPECT_EQ(s.control->selectedText(), "# and");
}

TEST(SearchFieldTest, APasteAnsweredAfterTheFieldWentDoesNothing) {
  Stage<SearchField> s({200, 22});
  s.clipboard.hold = true;
  s.clipboard.text = "late";
  // Two reads are left waiting: one is answered while the field lives, which shows that late
  // replies work, the other after it is gone.
  s.control->paste();
  s.control->paste();
  ASSERT_EQ(s.clipboard.waiting.size(), 2u);
  s.clipboard.waiting[0](s.clipboard.text);
  EXPECT_EQ(s.control->stringValue(), "late");
  // The root view and the Stage both own the field, so both have to let go before it is destroyed.
  s.control->removeFromSuperview();
  s.control.reset();
  s.clipboard.waiting[1](s.clipboard.text);  // the sanitizer would see a field used after it went
}

// ---- Visual effect view ---------------------------------------------------------

TEST(VisualEffectViewTest, FrostFollowsMaterialAppearanceAndState) {
  auto v = std::make_shared<VisualEffectView>();
  v->setFrame(Rect::make(0, 0, 100, 50));
  v->layoutSubtreeIfNeeded();
  auto frost = std::static_pointer_cast<GradientLayer>(v->layer()->sublayerNamed("frost"));
  ASSERT_TRUE(frost);
  EXPECT_EQ(frost->frame(), Rect::make(0, 0, 100, 50));
  Color light = v->fillColor();
  // More than half opaque but not fully, so what lies behind still shines through.
  EXPECT_GT(light.a, 0.5);
  EXPECT_LT(light.a, 1);
  v->setAppearance(Appearance::Dark);
  Color dark = v->fillColor();
  EXPECT_LT(dark.r, light.r);
  // The gradient takes the new colour in the setter; no layout or display runs in between.
  EXPECT_EQ(frost->colors.front(), dark);
  v->setState(VisualEffectState::Inactive);
  // An inactive view lets less of the background through than an active one.
  EXPECT_GT(v->fillColor().a, dark.a);
  // The heads-up material follows the appearance too, darker than the others.
  v->setMaterial(VisualEffectMaterial::HUDWindow);
  v->setState(VisualEffectState::Active);
  // Taken while the view is still Dark, so that the last check compares the two materials under
  // the same appearance.
  Color hudDark = v->fillColor();
  v->setAppearance(Appearance::Light);
  EXPECT_GT(v->fillColor().r, 0.5);
  EXPECT_LT(hudDark.r, dark.r);
}

}  // namespace
}  // namespace gp
