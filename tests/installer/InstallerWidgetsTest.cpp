// The installer window's widgets, shown in hosts of a test application:
// the step card in each state, the progress bar, the main button and the
// glow. Tests read the layer trees the display cycle leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "installer/window/CapabilityCard.h"
#include "installer/window/FittedPath.h"
#include "installer/window/GlowView.h"
#include "installer/window/Palette.h"
#include "installer/window/PillButton.h"
#include "installer/window/ProgressBar.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Window.h"

namespace gp::installer {
namespace {

// The tests put a widget into a ViewHost or a Window, change it, run the manual loop with
// settle(), and compare its layers with exact colours, frames and animations. The order matters: a
// setter such as apply() or set() comes first, then settle(), then the layer checks. Time is
// virtual, so animations are examined at chosen moments and not waited for. The path-shortening
// test also calls fittedPath directly, without a host. The fixture's loop, server and application
// are shared by the hosts and windows of one test.
class InstallerWidgetsTest : public ::testing::Test {
 protected:
  // Makes `view` the root of a host at `size` and lets the display cycle run.
  ViewHost& show(const std::shared_ptr<View>& view, Size size, Appearance appearance = Appearance::Light) {
    // Hosts pile up until the test ends, so one test can show several widgets at once. Each is on
    // the heap, so a returned reference stays valid when the vector grows.
    hosts_.push_back(std::make_unique<ViewHost>(app.hostServices()));
    view->setFrameSize(size);
    hosts_.back()->setAppearance(appearance);
    hosts_.back()->setRootView(view);
    settle();
    return *hosts_.back();
  }
  void settle() { loop.runUntilIdle(); }

  // Declared before the application because its services hold pointers to the loop and the server;
  // members are destroyed in reverse order, so both outlive it.
  ManualScheduler loop;
  MemoryWindowServer server;
  Application app{ApplicationServices{&loop, &loop.mediaClock(), &server}};

 private:
  std::vector<std::unique_ptr<ViewHost>> hosts_;  // go before the application
};

// Finds a named shape layer below the view. A missing layer records a failure and yields a
// hidden-state-neutral empty shape, so callers can read properties without a null check.
const ShapeLayer& shape(const View& v, const char* name) {
  auto layer = v.layer()->findLayer(name);
  EXPECT_TRUE(layer && layer->kind() == LayerKind::Shape) << name;
  // Static, so the fallback reference stays valid after the return.
  static auto none = ShapeLayer::create();
  return layer ? static_cast<const ShapeLayer&>(*layer) : *none;
}

TEST_F(InstallerWidgetsTest, EachCardStateDrawsItsBadgeAndColours) {
  using S = CardState;
  // One expected look. In every row just one of symbol, shape and spinner is true, so showing one
  // must hide the other two.
  struct Case {
    S state;
    Color cardBorder, boxFill;
    bool symbol, shape, spinner;
    Color stroke;  // the shape's, when it shows
  };
  // Written out as numbers and not read from icolor, so a deliberate change to the badge colours
  // has to be made here as well.
  const Color working{0.27, 0.62, 1.0, 1}, done{0.26, 0.82, 0.49, 1}, needs{1.0, 0.32, 0.34, 1},
      idle{0.62, 0.66, 0.72, 1};
  // The first argument is the white level and the second the alpha, so this is black at 7 percent,
  // while white(1, 0.5) below is half-transparent white.
  const Color hairline = Color::white(0, 0.07);
  const Case cases[] = {
      {S::running, working.withAlpha(0.55), working, false, false, true, {}},
      {S::ok, done.withAlpha(0.45), done.withAlpha(0.16), false, true, false, done},
      {S::skipped, hairline, idle.withAlpha(0.18), false, true, false, idle},
      {S::failed, needs.withAlpha(0.55), needs.withAlpha(0.18), false, true, false, needs},
      {S::idle, hairline, Color::white(0, 0.04), true, false, false, {}},
  };
  auto card = std::make_shared<CapabilityCard>("link", icolor::kDone, "hook", "Auto-wired");
  show(card, {124, 94});
  // One card walks through every state: each look replaces the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    card->apply(c.state);
    settle();
    EXPECT_EQ(card->layer()->borderColor, c.cardBorder);
    EXPECT_EQ(card->layer()->backgroundColor, Color::white(1, 0.5));
    auto box = card->layer()->findLayer("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->backgroundColor, c.boxFill);
    EXPECT_EQ(box->bounds.size, (Size{26, 26}));
    EXPECT_EQ(!box->findLayer("symbol")->hidden, c.symbol);
    EXPECT_EQ(!shape(*card, "shape").hidden, c.shape);
    if (c.shape) {
      EXPECT_EQ(shape(*card, "shape").strokeColor, c.stroke);
      EXPECT_FALSE(shape(*card, "shape").path.isEmpty());
    }
    const ShapeLayer& spinner = shape(*card, "spinner");
    EXPECT_EQ(!spinner.hidden, c.spinner);
    // Hiding the spinner is not enough: the rows after running also require its animation to be
    // removed.
    EXPECT_EQ(spinner.animation(BadgeBox::kSpinKey) != nullptr, c.spinner) << "turns only while running";
    EXPECT_EQ(card->status(), "Auto-wired") << "apply never touches the status line";
  }
  // The spinner turns once clockwise every 0.75 s about the box's centre.
  card->apply(S::running);
  settle();
  const Layer& spinner = shape(*card, "spinner");
  EXPECT_EQ(spinner.frame(), Rect::make(0, 0, 26, 26));
  // The case loop ended on idle, so this apply starts a new spin, measured from the current
  // virtual time. A quarter of 0.75 s is 0.1875 s, which gives a quarter turn, and clockwise is
  // negative here. The tolerance of 0.05 radians equals about 6 ms of the turn.
  auto quarter = spinner.presentationValue(keypath::kTransformRotation, loop.now() + BadgeBox::kTurn / 4);
  ASSERT_TRUE(quarter);
  EXPECT_NEAR(std::get<double>(*quarter), -std::numbers::pi / 2, 0.05);
}

TEST_F(InstallerWidgetsTest, CardsFollowTheAppearanceAndShowUnknownSymbolsAsAnEmptyBox) {
  auto known = std::make_shared<CapabilityCard>("macwindow", icolor::kWorking, "App", "Applications");
  auto unknown = std::make_shared<CapabilityCard>("no.such.symbol", icolor::kIris, "Extension", "Precise jump");
  // Appearance belongs to the host, so a dark and a light card can be shown side by side.
  show(known, {124, 94}, Appearance::Dark);
  show(unknown, {124, 94});
  EXPECT_EQ(known->layer()->backgroundColor, Color::white(1, 0.06));
  EXPECT_EQ(known->layer()->findLayer("box")->backgroundColor, Color::white(1, 0.13));
  EXPECT_TRUE(known->layer()->findLayer("symbol")->contents);
  EXPECT_FALSE(unknown->layer()->findLayer("symbol")->contents);
  unknown->apply(CardState::ok);
  settle();
  EXPECT_FALSE(shape(*unknown, "shape").hidden) << "the badge still shows";
}

// A folder too long for a card loses folders from its middle, never letters
// of its last one; a card shows the form that fits it, and says the whole.
TEST_F(InstallerWidgetsTest, AFolderShortensByItsMiddleFolders) {
  const FontDescriptor font = roundedFont(10);
  const std::string path = "~/.local/share/glimmerpod";
  // Limits are derived from measured text, so the cases don't depend on the metrics of the font in
  // use.
  auto width = [&](const std::string& text) { return measureText(text, font).size.width; };
  // A path exactly as wide as the limit stays whole. One point less drops "share", and one point
  // less than that shorter form drops ".local" too.
  struct Case {
    double width;
    std::string shown;
  } cases[] = {
      {width(path), path},
      {width(path) - 1, "~/.local/\u2026/glimmerpod"},
      {width("~/.local/\u2026/glimmerpod") - 1, "~/\u2026/glimmerpod"},
      {10, "~/\u2026/glimmerpod"},  // none fits: the shortest, for the label to cut
  };
  for (const Case& c : cases) EXPECT_EQ(fittedPath(path, c.width, font), c.shown) << c.width;
  EXPECT_EQ(fittedPath("/opt", 1, font), "/opt") << "no folder to leave out";
  // The folders nearest the last one go first: c and d give way to a single ellipsis while a and b
  // stay.
  EXPECT_EQ(fittedPath("~/a/b/c/d/glimmerpod", width("~/a/b/\u2026/glimmerpod"), font), "~/a/b/\u2026/glimmerpod");

  auto card = std::make_shared<CapabilityCard>("macwindow", icolor::kWorking, "App", "Applications");
  card->setStatusPath(path);
  show(card, {124, 94});
  EXPECT_EQ(card->status(), path);
  // status() returns the full path while the layer holds the fitted text. This pointer is read
  // again after setStatus, so the card must update the layer in place and not replace it.
  const auto* shown = dynamic_cast<const TextLayer*>(card->layer()->findLayer("status").get());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->resolvedText().text(), "~/.local/\u2026/glimmerpod");
  card->setStatus("Working");
  settle();
  EXPECT_EQ(shown->resolvedText().text(), "Working");
}

TEST_F(InstallerWidgetsTest, ProgressBarKeepsItsValueInRangeAndSlidesOnlyWhenAsked) {
  auto bar = std::make_shared<ProgressBar>();
  show(bar, {360, 3});
  auto fill = bar->layer()->findLayer("fill");
  ASSERT_TRUE(fill);
  struct Case {
    double set, stored;
  };
  // Values are clamped to 0 through 1 before they are stored: 1.7 fills all 360 points, -0.2 none,
  // and 0.25 gives 90.
  for (Case c : {Case{1.7, 1}, Case{-0.2, 0}, Case{0.25, 0.25}}) {
    SCOPED_TRACE(c.set);
    bar->set(c.set, false);
    settle();
    EXPECT_EQ(bar->value(), c.stored);
    EXPECT_EQ(fill->frame(), Rect::make(0, 0, 360 * c.stored, 3));
    EXPECT_FALSE(fill->animation(keypath::kBounds));
  }
  // Without the second argument the change is animated. The layer's own frame is already at its
  // final 180 points, and the slide is a separate bounds animation that is still attached after
  // settle().
  bar->set(0.5);
  settle();
  EXPECT_EQ(fill->frame(), Rect::make(0, 0, 180, 3));
  ASSERT_TRUE(fill->animation(keypath::kBounds));
  EXPECT_DOUBLE_EQ(fill->animation(keypath::kBounds)->duration, ProgressBar::kSlide);
  // A resize keeps the fraction and follows at once.
  bar->setFrameSize({200, 3});
  settle();
  EXPECT_EQ(fill->frame(), Rect::make(0, 0, 100, 3));
  // The slide started by set(0.5) has to be dropped as well, since it was made for the old width
  // of 360; half of 200 is 100.
  EXPECT_FALSE(fill->animation(keypath::kBounds));
  EXPECT_EQ(bar->layer()->backgroundColor, Color::white(0, 0.08));
}

TEST_F(InstallerWidgetsTest, PillButtonSizesItsCapsuleAndShowsHoverAndDisabledLooks) {
  auto pill = std::make_shared<PillButton>("Install");
  // An unbordered button with the same title and font gives the baseline width; the capsule adds
  // 52 points to it.
  Button plain;
  plain.setBordered(false);
  plain.setAttributedTitle(
      AttributedString("Install", TextStyle{roundedFont(13, FontWeight::Semibold), Color::white(1)}));
  EXPECT_EQ(pill->intrinsicContentSize().width, plain.intrinsicContentSize().width + 52);
  EXPECT_EQ(pill->intrinsicContentSize().height, 40);

  // Hovering needs screen coordinates and mouse moves, so this widget goes into a real window and
  // not a bare host.
  Window window(app, Rect::make(100, 100, 300, 100), windowstyle::kTitled);
  window.contentView()->addSubview(pill);
  pill->setFrame(Rect::make(50, 30, 200, 40));
  window.makeKeyAndOrderFront();
  app.activate();
  settle();
  const Color blue = Color::rgb(0.27, 0.62, 1.0);
  EXPECT_EQ(pill->layer()->backgroundColor, blue);
  EXPECT_EQ(pill->layer()->cornerRadius, 20);

  Presenter presenter(app);
  Rect onScreen = pill->convertRectToScreen(pill->bounds());
  // Disabled before the pointer arrives: the button must still track hovering, or enabling it
  // later under a resting pointer would not bring the tint back.
  pill->setEnabled(false);
  presenter.moveMouse({onScreen.midX(), onScreen.midY()});
  settle();
  EXPECT_TRUE(pill->isHovering());
  EXPECT_EQ(pill->layer()->backgroundColor, blue.withAlpha(0.45)) << "no hover tint while disabled";
  EXPECT_EQ(pill->attributedTitle()->runs().front().style.color, Color::white(1, 0.75));
  pill->setEnabled(true);
  settle();
  EXPECT_EQ(pill->layer()->backgroundColor, towardWhite(blue, 0.12)) << "the tint returns without a move";
  EXPECT_EQ(pill->attributedTitle()->runs().front().style.color, Color::white(1, 1));
  presenter.moveMouse({5, 5});  // off the window
  settle();
  EXPECT_EQ(pill->layer()->backgroundColor, blue);

  // A new title and fill restyle it; the height stays.
  pill->setTitle("Launch Glimmerpod");
  pill->setFill(icolor::kDoneFill);
  settle();
  EXPECT_EQ(pill->title(), "Launch Glimmerpod");
  // The pointer has already left, so the new fill appears without the hover tint.
  EXPECT_EQ(pill->layer()->backgroundColor, Color::rgb(0.12, 0.55, 0.31));
  EXPECT_EQ(pill->intrinsicContentSize().height, 40);
}

TEST_F(InstallerWidgetsTest, GlowIsARadialHaloThatLetsClicksThrough) {
  auto glow = std::make_shared<GlowView>();
  show(glow, {260, 260}, Appearance::Dark);
  auto layer = glow->layer()->findLayer("glow");
  ASSERT_TRUE(layer && layer->kind() == LayerKind::Gradient);
  const auto& gradient = static_cast<const GradientLayer&>(*layer);
  EXPECT_EQ(gradient.type, GradientType::Radial);
  EXPECT_EQ(gradient.frame(), Rect::make(0, 0, 260, 260));
  const Color iris = Color::rgb(0.486, 0.549, 1.0);
  // Both stops share one hue and only the alpha falls, from 0.3 to 0, so the halo fades out
  // without shifting colour.
  EXPECT_EQ(gradient.colors, (std::vector<Color>{iris.withAlpha(0.3), iris.withAlpha(0)}));
  // Even the middle of the view gives no hit, so a click there can reach what lies beneath.
  EXPECT_EQ(glow->hitTest({130, 130}), nullptr);
}

}  // namespace
}  // namespace gp::installer
