// The ring's panels: a clear, click-through panel around the ring rectangle
// holding the ring view, floating or kept at the anchor's level; the
// close-button panel of a title-bar caption; pinning and fading in; fading
// out; moving, redrawing and hiding; and the close button's own clicks.
#include <gtest/gtest.h>

#include <functional>

#include "RingViewFixture.h"
#include "app/focusring/PanelRingDisplay.h"
#include "app/focusring/RingCloseButtonView.h"
#include "app/focusring/RingPanel.h"
#include "platform/ui/Presenter.h"

namespace gp {
namespace {

class RingPanelTest : public test::RingViewFixture {
 protected:
  // One flag turns on the caption, its text and the close button together, as a button goes with a
  // title-bar caption. An anchor of 0 stands for no anchor window.
  RingPresentation ring(ScreenRect rect = {300, 300, 400, 200}, std::uint32_t anchor = 0, bool closeButton = false) {
    return RingPresentation{.ringRect = rect,
                            .look = {kAccent, RingStyle::ripple},
                            .drawsCaption = closeButton,
                            .caption = {closeButton ? "app" : ""},
                            .anchorWindowNumber = anchor,
                            .closeButton = closeButton};
  }
  // Declared before the display, so it is destroyed after it and the callback has a live counter
  // for as long as the display exists.
  int givenBack = 0;
  PanelRingDisplay display{app, ctx, [this] { ++givenBack; }};
};

// The anchor decides the level and the flag decides whether there is a button, so the four cases
// cover the pairs. The panels are examined before settle, while they are still transparent and on
// all spaces.
TEST_F(RingPanelTest, TheRingPanelIsClearClickThroughAndFloatsUnlessAnchored) {
  struct Case {
    std::uint32_t anchor;
    bool closeButton;
    WindowLevel level;
  };
  const Case cases[] = {{0, false, windowlevel::kFloating}, {31, false, windowlevel::kNormal},
                        {0, true, windowlevel::kFloating}, {31, true, windowlevel::kNormal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << ", button " << c.closeButton);
    settings.setCaptionStyle(CaptionStyle::titlebar);
    display.show(ring({300, 300, 400, 200}, c.anchor, c.closeButton));
    RingPanel* panel = display.ringPanel();
    ASSERT_TRUE(panel);
    // 300 − 24 = 276 for the origin, 400 + 48 by 200 + 48 for the size.
    EXPECT_EQ(panel->frame(), Rect::make(276, 276, 448, 248)) << "the ring rectangle and a margin of 24";
    EXPECT_EQ(panel->styleMask(), windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
    EXPECT_FALSE(panel->isOpaque());
    EXPECT_EQ(panel->backgroundColor().light.a, 0);
    EXPECT_FALSE(panel->hasShadow());
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->hidesOnDeactivate());
    EXPECT_FALSE(panel->canBecomeKey());
    EXPECT_EQ(panel->level(), c.level);
    EXPECT_EQ(panel->isFloatingPanel(), c.anchor == 0);
    const CollectionBehavior everywhere = collection::kCanJoinAllSpaces | collection::kStationary |
                                          collection::kIgnoresCycle | collection::kFullScreenAuxiliary;
    EXPECT_EQ(panel->collectionBehavior(), everywhere);
    EXPECT_TRUE(panel->isOrderedIn());
    // Ordered in but transparent: the window exists on screen before anyone sees it.
    EXPECT_EQ(panel->alphaValue(), 0) << "it fades in when settled";
    ASSERT_TRUE(display.ringView());
    // The view fills the panel and starts at zero, since its frame is in the panel's coordinates.
    EXPECT_EQ(display.ringView()->frame(), Rect::make(0, 0, 448, 248));

    RingCloseButtonPanel* close = display.closeButtonPanel();
    ASSERT_EQ(close != nullptr, c.closeButton);
    if (close) {
      // The ring ends at x 700 and y 500. 700 − 5 − 22 = 673; the bar covers 468 to 500, its
      // middle is 484, and 484 − 11 = 473.
      EXPECT_EQ(close->frame(), Rect::make(673, 473, 22, 22)) << "5 in from the right, centred in the bar";
      // The ring's panel lets all clicks by, so the button needs a panel of its own that takes
      // them.
      EXPECT_FALSE(close->ignoresMouseEvents());
      EXPECT_EQ(close->level(), c.level);
      EXPECT_EQ(close->collectionBehavior(), everywhere);
      EXPECT_TRUE(dynamic_cast<RingCloseButtonView*>(close->contentView()));
    }
    display.hide();
    // Gives the ring's fade time to end before the next case shows another.
    sched.advance(1);
  }
}

// The two passes mirror each other: one settles visible and is then hidden, the other settles
// hidden and is then shown.
TEST_F(RingPanelTest, SettlingPinsThePanelsToThisSpaceAndFadesThemIn) {
  settings.setCaptionStyle(CaptionStyle::titlebar);
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    display.show(ring({300, 300, 400, 200}, 0, true));
    display.settle(visible);
    for (Window* w : std::initializer_list<Window*>{display.ringPanel(), display.closeButtonPanel()}) {
      // show set this bit; settling has to clear it, or the ring would go along to other spaces.
      EXPECT_EQ(w->collectionBehavior() & collection::kCanJoinAllSpaces, 0u);
      // A ring settled hidden keeps its windows ordered in and is hidden by its alpha alone.
      EXPECT_TRUE(w->isOrderedIn());
    }
    const double start = sched.mediaClock().now();
    // Asks what the fade will show 0.06 s from now, without moving the clock.
    const double halfway = display.ringPanel()->presentationAlpha(start + 0.06);
    if (visible) {
      EXPECT_GT(halfway, 0.1);
      EXPECT_LT(halfway, 1);
    } else {
      EXPECT_EQ(halfway, 0);
    }
    sched.advance(PanelRingDisplay::kFadeIn + 0.01);
    EXPECT_EQ(display.ringPanel()->alphaValue(), visible ? 1 : 0);
    EXPECT_EQ(display.closeButtonPanel()->alphaValue(), visible ? 1 : 0);
    // A transparent window would otherwise still swallow clicks meant for what lies below it.
    EXPECT_EQ(display.closeButtonPanel()->ignoresMouseEvents(), !visible) << "an invisible button lets clicks by";
    display.setVisible(!visible);
    if (visible) {
      EXPECT_EQ(display.ringPanel()->alphaValue(), 0) << "hidden at once";
    } else {
      sched.advance(PanelRingDisplay::kFadeIn + 0.01);
      EXPECT_EQ(display.ringPanel()->alphaValue(), 1);
    }
    // Visibility was just flipped, so the expected value is the opposite of the one above.
    EXPECT_EQ(display.closeButtonPanel()->ignoresMouseEvents(), visible);
    display.hide();
  }
}

// A hidden ring is off the screen; shown again it fades in, so the window
// changes after it is back (GNOME 48 leaves a window that comes back soon
// after it went unseen until it changes again). Both the one-shot ring's
// panels and the always-on rings'.
TEST_F(RingPanelTest, AHiddenRingComesBackThroughAFadeAndAShownOneStaysAsItIs) {
  settings.setCaptionStyle(CaptionStyle::titlebar);
  display.show(ring({300, 300, 400, 200}, 0, true));
  display.settle(true);
  display.addOverlay(100, {100, 100, 300, 200}, {kAccent, RingStyle::ripple}, true);
  // Lets the first fades finish, so that the loop starts from panels at full alpha with no
  // animation running.
  sched.advance(1);
  struct Shown {
    const char* what;
    // Looked up when its case runs; the pointer is then kept through both rounds, which relies on
    // hiding to leave the panel in existence.
    std::function<Window*()> panel;
    std::function<void(bool)> setVisible;
    double fadeIn;
  };
  const Shown shown[] = {
      {"ring", [&] { return display.ringPanel(); }, [&](bool v) { display.setVisible(v); }, PanelRingDisplay::kFadeIn},
      {"close button", [&] { return display.closeButtonPanel(); }, [&](bool v) { display.setVisible(v); },
       PanelRingDisplay::kFadeIn},
      {"always-on ring", [&] { return display.overlayPanel(100); }, [&](bool v) { display.setOverlayVisible(100, v); },
       OverlayPanels::kFadeIn},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.what);
    Window* panel = s.panel();
    ASSERT_TRUE(panel);
    // A second show must not restart the fade, which would make a visible ring blink.
    s.setVisible(true);
    EXPECT_EQ(panel->alphaValue(), 1);
    EXPECT_FALSE(panel->isAnimating()) << "a ring shown already stays as it is";
    // The second round hides a panel that has itself come back through a fade, so the fade has to
    // work more than once.
    for (int round = 0; round < 2; ++round) {
      s.setVisible(false);
      EXPECT_EQ(panel->alphaValue(), 0) << "hidden at once";
      sched.advance(0.3);
      s.setVisible(true);
      const double start = sched.mediaClock().now();
      // Strictly between 0 and 1 at half the fade means it is under way; a panel put straight to
      // full alpha would give 1.
      const double halfway = panel->presentationAlpha(start + s.fadeIn / 2);
      EXPECT_GT(halfway, 0.1) << "shown again through a fade";
      EXPECT_LT(halfway, 1);
      sched.advance(s.fadeIn + 0.01);
      EXPECT_EQ(panel->alphaValue(), 1);
    }
  }
}

TEST_F(RingPanelTest, HidingTakesTheButtonAtOnceAndFadesTheRingOut) {
  settings.setCaptionStyle(CaptionStyle::titlebar);
  display.show(ring({300, 300, 400, 200}, 0, true));
  display.settle(true);
  sched.advance(1);
  // A weak pointer tells when the view is destroyed without keeping it alive.
  std::weak_ptr<View> view = display.ringPanel()->sharedContentView();
  // Taken now, because the panel it belongs to is gone after hide and can only be looked for by
  // number.
  const std::uint32_t closeNumber = display.closeButtonPanel()->windowNumber();
  display.hide();
  EXPECT_FALSE(display.isShown());
  EXPECT_FALSE(display.closeButtonPanel());
  EXPECT_FALSE(app.windowWithNumber(closeNumber)) << "the button goes at once";
  // The ring's panel alone; the button does not fade.
  EXPECT_EQ(display.fadingPanels(), 1u);
  ASSERT_FALSE(view.expired()) << "the ring fades out first";
  sched.advance(PanelRingDisplay::kFadeOut + 0.05);
  EXPECT_EQ(display.fadingPanels(), 0u);
  EXPECT_TRUE(view.expired());
  // The callback waits for the fade's end, as the view is in use until then.
  EXPECT_EQ(givenBack, 1) << "the memory goes back once the ring is gone";
  display.hide();  // nothing shows: nothing happens
  EXPECT_EQ(display.fadingPanels(), 0u);

  // A ring shown while the last one fades keeps the memory in use.
  display.show(ring());
  display.settle(true);
  display.hide();
  // Shown before the first fade has ended. When it does end, a ring is still up, so the count
  // stays at 1 and rises to 2 once this one has faded as well.
  display.show(ring({100, 100, 300, 200}));
  sched.advance(PanelRingDisplay::kFadeOut + 0.05);
  EXPECT_EQ(givenBack, 1);
  display.hide();
  sched.advance(PanelRingDisplay::kFadeOut + 0.05);
  EXPECT_EQ(givenBack, 2);
}

// A change of origin shifts the panels, while redraw replaces the view, whether the size or just
// the look differs.
TEST_F(RingPanelTest, AMoveKeepsTheRunningViewAndARedrawBuildsANewOne) {
  settings.setCaptionStyle(CaptionStyle::titlebar);
  display.show(ring({300, 300, 400, 200}, 0, true));
  RingView* first = display.ringView();
  display.moveTo({340, 280, 400, 200});
  EXPECT_EQ(display.ringPanel()->frame(), Rect::make(316, 256, 448, 248));
  EXPECT_EQ(display.ringView(), first) << "its animations go on";
  // The button shifts by the same 40 and −20 as the ring: 673 + 40 = 713, 473 − 20 = 453.
  EXPECT_EQ(display.closeButtonPanel()->frame().origin, (Point{713, 453}));

  RingPresentation bigger = ring({340, 280, 500, 220}, 0, true);
  display.redraw(bigger);
  EXPECT_EQ(display.ringPanel()->frame(), Rect::make(316, 256, 548, 268));
  EXPECT_NE(display.ringView(), first);
  EXPECT_EQ(display.ringView()->frame().size, (Size{548, 268}));
  // Follows the new top right corner: 840 − 5 − 22 = 813, and 500 − 16 − 11 = 473, the ring's top
  // being back at 500.
  EXPECT_EQ(display.closeButtonPanel()->frame().origin, (Point{813, 473}));

  RingView* second = display.ringView();
  // The rectangle stays the same here, so the look alone has to bring the new view.
  bigger.look.style = RingStyle::neon;
  display.redraw(bigger);
  EXPECT_NE(display.ringView(), second) << "a new look is a new view";
  EXPECT_EQ(display.ringPanel()->frame(), Rect::make(316, 256, 548, 268));
}

TEST_F(RingPanelTest, TheCloseButtonShowsOnHoverAndClosesOnAReleaseInside) {
  settings.setCaptionStyle(CaptionStyle::titlebar);
  int closes = 0;
  display.setCloseHandler([&closes] { ++closes; });
  display.show(ring({300, 300, 400, 200}, 0, true));
  display.settle(true);
  sched.advance(1);
  Presenter presenter(app);
  auto* button = dynamic_cast<RingCloseButtonView*>(display.closeButtonPanel()->contentView());
  ASSERT_TRUE(button);
  // The first is the centre of the button's frame, 673 + 11 and 473 + 11; the second lies 33
  // points to the left of it, at the same height.
  const Point inside{684, 484}, outside{640, 484};
  auto discShows = [&] {
    // Draws the panel first, so that the layer's hidden flag reflects the latest hover state.
    display.closeButtonPanel()->display();
    return !button->layer()->sublayerNamed("disc")->hidden;
  };
  EXPECT_FALSE(discShows()) << "the bar's glyph shows through";
  presenter.moveMouse(inside);
  EXPECT_TRUE(button->hovered());
  EXPECT_TRUE(discShows());

  presenter.mouseDown(inside);
  presenter.mouseDragged(outside);
  presenter.mouseUp(outside);
  // Runs whatever the release has queued, so a close that comes late would still be counted.
  sched.runUntilIdle();
  EXPECT_EQ(closes, 0) << "a press that ends outside does nothing";
  EXPECT_FALSE(button->hovered());

  // Press and release both fall inside, which makes the one close; the count of 1 also shows that
  // the abandoned press left nothing behind.
  presenter.click(inside);
  sched.runUntilIdle();
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace gp
