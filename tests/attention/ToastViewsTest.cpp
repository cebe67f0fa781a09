// The face of a toast: where its parts sit, the close button shown while the
// pointer is over a waiting toast (and never taking a click while hidden),
// the tile ring's replays and when it has none, and the surface's colours
// in both appearances.
#include <gtest/gtest.h>

#include "app/attention/ToastCloseButton.h"
#include "app/attention/ToastIconTile.h"
#include "app/attention/ToastSurfaceView.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "tests/attention/ToastFixture.h"

namespace gp {
namespace {

using test::ToastFixture;
using S = SessionStatus;

// Each test gets a new fixture, so ringPasses starts at 0 and the pass counts below are totals for
// that test alone.
class ToastViewsTest : public ToastFixture {
 protected:
  // A view's frame in the card, from its top-left corner (y down).
  Rect inCard(const Toast& t, const std::string& name) {
    // The first view with that layer name wins, depth first from the card.
    View* v = findNamed(*t.card, name);
    EXPECT_NE(v, nullptr) << name;
    // EXPECT_NE does not end the test, so a missing part has to return here, before it is
    // dereferenced; the empty rect then fails the caller's comparison.
    if (!v) return {};
    // Card coordinates run upwards, so the distance from the top is the height less the part's
    // maxY: a tile spanning y 19 to 59 in the 78-point card gives 78 - 59 = 19.
    const Rect r = v->convertRectTo(v->bounds(), t.card.get());
    return Rect::make(r.minX(), t.card->bounds().height() - r.maxY(), r.width(), r.height());
  }
};

TEST_F(ToastViewsTest, ThePartsSitWhereTheCardPutsThem) {
  show(S::needs, "w#1");
  run(1);
  const Toast& t = *toast("w#1");
  EXPECT_EQ(inCard(t, "surface"), Rect::make(0, 0, 356, 78));
  EXPECT_EQ(inCard(t, "tile"), Rect::make(15, 19, 40, 40)) << "15 in, centred";
  // 15 - 14 = 1 across, 19 - 14 = 5 down, and 40 + 2 × 14 = 68 a side.
  EXPECT_EQ(inCard(t, "tileRing"), Rect::make(1, 5, 68, 68)) << "the tile grown by 14";
  EXPECT_EQ(inCard(t, "close"), Rect::make(2, 2, 20, 20));
  const Rect title = inCard(t, "title"), subtitle = inCard(t, "subtitle"), pill = inCard(t, "pill");
  EXPECT_EQ(title.minX(), 67);
  // The middle of the 78-point card is 39, hence 38 here and 42 for the subtitle's top.
  EXPECT_EQ(title.maxY(), 38) << "its bottom one point above the middle";
  EXPECT_EQ(subtitle.minX(), 67);
  EXPECT_EQ(subtitle.minY(), 42) << "its top three points below the middle";
  // 356 - 15: the pill keeps the same inset on the right as the tile on the left.
  EXPECT_EQ(pill.maxX(), 341);
  EXPECT_DOUBLE_EQ(pill.midY(), title.midY());
  // The title's width depends on its text, so only the smallest gap before the pill is fixed.
  EXPECT_LE(title.maxX(), pill.minX() - 8);
}

TEST_F(ToastViewsTest, AWaitingToastShowsItsCloseButtonWhileThePointerIsOver) {
  show(S::needs, "w#1");
  show(S::done, "d#2");
  // The slide-in ends well within this second, so the screen points taken from the panel's frame
  // are those of its resting place.
  run(1);
  const Toast& waiting = *toast("w#1");
  ToastCloseButton* close = waiting.card->closeButton();
  ASSERT_NE(close, nullptr);
  const Point corner = at(waiting, 12, 12);
  EXPECT_EQ(close->alpha(), 0);
  EXPECT_EQ(presenter.viewAt(corner), &waiting.card->surface()) << "the hidden button takes no click";

  presenter.moveMouse(at(waiting, 200, 39));
  // Virtual time stands still between runs, so the fade can be sampled at a chosen moment without
  // advancing the loop.
  const double t0 = stage.loop.now();
  // The view's own alpha takes its final value at once; only the presentation value passes through
  // the fade.
  EXPECT_EQ(close->alpha(), 1);
  const double halfway =
      std::get<double>(*close->layer()->presentationValue(keypath::kOpacity, t0 + ToastSurfaceView::kFade / 2));
  EXPECT_GT(halfway, 0.0);
  EXPECT_LT(halfway, 1.0);
  EXPECT_EQ(presenter.viewAt(corner), close);

  presenter.moveMouse(at(waiting, 200, 200));  // out, onto the toast below
  EXPECT_EQ(close->alpha(), 0);

  const Toast& passing = *toast("d#2");
  EXPECT_EQ(passing.card->closeButton(), nullptr);
  presenter.moveMouse(at(passing, 12, 12));
  EXPECT_EQ(presenter.viewAt(at(passing, 12, 12)), &passing.card->surface());
}

TEST_F(ToastViewsTest, TheTileRingReplaysAfterEachPassAndPause) {
  show(S::needs, "w#1");
  ToastTileRing& ring = toast("w#1")->card->tileRing();
  EXPECT_EQ(ringPasses, 1);
  EXPECT_TRUE(ring.isPlaying());
  EXPECT_EQ(lastStyle, AppSettings::RingStyle::corners) << "the style chosen for \"needs\"";
  // With T for one pass plus its pause, this stops at T - 0.05, the next run reaches T + 0.05 and
  // the one after 2T + 0.05, so each replay falls just inside its run.
  run(kRingPass + ToastTileRing::kReplayPause - 0.05);
  EXPECT_EQ(ringPasses, 1);
  run(0.1);
  EXPECT_EQ(ringPasses, 2);
  run(kRingPass + ToastTileRing::kReplayPause);
  EXPECT_EQ(ringPasses, 3);
  ring.stop();
  run(20);
  EXPECT_EQ(ringPasses, 3);
  EXPECT_FALSE(ring.replayPending());
}

TEST_F(ToastViewsTest, WithoutAnimationFramesTheTileRingPlaysOnceAndWakesNoMore) {
  // Set before the toast is shown, since showing it already starts the first pass.
  app.setShowsAnimationFrames(false);
  show(S::needs, "w#1");
  ToastTileRing& ring = toast("w#1")->card->tileRing();
  EXPECT_EQ(ringPasses, 1);
  EXPECT_FALSE(ring.replayPending());
  run(3 * (kRingPass + ToastTileRing::kReplayPause));
  EXPECT_EQ(ringPasses, 1);
  // A highlight refresh plays one pass again, still without a loop.
  manager->refreshHighlights();
  EXPECT_EQ(ringPasses, 2);
  EXPECT_FALSE(ring.replayPending());
}

TEST_F(ToastViewsTest, RingPassesStartInTheDisplayPassOverTheLaidOutTile) {
  // Placing the new toast displays it: its first pass is made over the tile
  // ring as laid out, never over an empty frame.
  show(S::needs, "w#1");
  ToastTileRing& ring = toast("w#1")->card->tileRing();
  // Read before the loop has run at all, so the pass must have come from show itself.
  EXPECT_EQ(ringPasses, 1);
  EXPECT_TRUE(ring.isPlaying());
  EXPECT_EQ(lastBounds.size, (Size{68, 68})) << "the tile grown by 14 on every side";
  // A status change only marks the ring: it starts over at the next display pass.
  toast("w#1")->card->showStatus(S::done);
  // Still 1 because the loop has not run since the status changed.
  EXPECT_EQ(ringPasses, 1);
  stage.loop.runUntilIdle();
  EXPECT_EQ(ringPasses, 2);
  EXPECT_EQ(ring.status(), S::done);
  EXPECT_EQ(lastBounds.size, (Size{68, 68}));
}

TEST_F(ToastViewsTest, NoRingWhenTheHighlightOrTheStyleIsOff) {
  struct Case {
    const char* name;
    bool highlight;
    AppSettings::RingStyle doneStyle;
    bool plays;
  };
  const Case cases[] = {
      {"highlight on", true, AppSettings::RingStyle::ripple, true},
      {"highlight off", false, AppSettings::RingStyle::ripple, false},
      {"style off", true, AppSettings::RingStyle::off, false},
  };
  for (const Case& c : cases) {
    // Settings outlast an iteration, so every case sets both, and does so before show, which
    // starts the ring.
    stage.settings.setNotifHighlightEnabled(c.highlight);
    stage.settings.setRingStyle(c.doneStyle, S::done);
    // The same path each time: the new toast replaces the last one, so the lookup below finds this
    // case's ring.
    show(S::done, "d#2");
    ToastTileRing& ring = toast("d#2")->card->tileRing();
    EXPECT_EQ(ring.isPlaying(), c.plays) << c.name;
    EXPECT_EQ(ring.replayPending(), c.plays) << c.name;
    // Without a pass lastStyle keeps the value of an earlier case, so it is only worth comparing
    // when the ring plays.
    if (c.plays) {
      EXPECT_EQ(lastStyle, c.doneStyle) << c.name;
    }
  }
}

TEST_F(ToastViewsTest, TheSurfaceTakesTheAppearancesColours) {
  for (const char* theme : {"default", "clay"}) {
    stage.settings.applyTheme(theme);
    // The theme is applied first and is part of the path, so each theme gets a toast of its own,
    // built under it.
    show(S::done, std::string("d#") + theme);
    const Toast& t = *toast(std::string("d#") + theme);
    const ToastSurfaceView& surface = t.card->surface();
    EXPECT_EQ(findNamed(*t.card, "frost") != nullptr, std::string(theme) == "default") << theme;
    for (Appearance a : {Appearance::Light, Appearance::Dark}) {
      t.panel->setWindowAppearance(a);
      // Displaying right away brings the layer colours up to the new appearance before they are
      // read, with no run of the loop.
      t.panel->display();
      EXPECT_EQ(surface.layer()->backgroundColor, Theme::cardFill(stage.settings).resolve(a)) << theme;
      EXPECT_EQ(surface.layer()->borderColor, Theme::hairline(stage.settings).resolve(a)) << theme;
      const View& tile = *findNamed(*t.card, "tile");
      EXPECT_EQ(tile.layer()->backgroundColor, Status::tint(S::done, stage.settings).resolve(a)) << theme;
    }
  }
}

}  // namespace
}  // namespace gp
