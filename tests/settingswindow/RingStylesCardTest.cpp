// The per-status ring styles card: picks store the style and play its ring
// around the mock terminal at once; a click on a status's name previews it;
// the preview loops on one timer, restarts on every change (a pick, a row
// click, a caption style, unfolding, highlights on, the tab shown) and stops
// when the card folds, highlights go off or the tab is left. What plays is
// read from the layer tree and compared with a ring view built for the
// expected style.
#include <set>

#include "app/focusring/RingView.h"
#include "app/settings/Status.h"
#include "app/settingswindow/CaptionCard.h"
#include "app/settingswindow/RingStylesCard.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/Switch.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

using RingStyleKind = AppSettings::RingStyle;
using St = SessionStatus;

// What a ring's own layers (not its caption) are: names, animation keys and
// dashes, depth first. Equal for two rings of one style and size.
std::string ringSignature(const Layer& layer, bool root = true) {
  // Leaves out the caption with everything below it, so a ring shown with a caption equals a
  // reference built without one.
  if (layer.name == "caption") return {};
  std::string out = (root ? "" : layer.name) + "[";
  // Keys are joined in the order the layer gives them, so two rings match only if their animations
  // come in the same order.
  for (const std::string& key : layer.animationKeys()) out += key + ",";
  if (layer.kind() == LayerKind::Shape) {
    const auto& shape = static_cast<const ShapeLayer&>(layer);
    // Only the number of dash entries and the line width go in. A shape layer named ring with one
    // animation a, no dashes and width 3 reads ring[a,dash0,3.000000]. Colours, paths and timings
    // are not part of it, so a wrong accent or duration needs a check of its own.
    out += "dash" + std::to_string(shape.lineDashPattern.size()) + "," + std::to_string(shape.lineWidth);
  }
  for (const auto& sub : layer.sublayers()) out += ringSignature(*sub, false);
  return out + "]";
}

class RingStyles : public SettingsFixture {
 protected:
  // A window as tall as the whole page: the strip stays in sight wherever a
  // click scrolls (out of sight the preview rests, see the last test).
  static constexpr Size kWholePage{560, 4000};
  RingStylesCard& card() const { return static_cast<RingStylesCard&>(*pane->slot(SettingsSlot::ringStyles).card()); }
  CaptionCard& caption() const { return static_cast<CaptionCard&>(*pane->slot(SettingsSlot::caption).card()); }
  // Null while nothing plays. A restart builds a new view, so the pointer must be fetched again
  // after each step and not kept.
  RingView* ring() const { return card().strip().ring(); }
  // When the ring now shown began: the earliest start of its outline's
  // animations (a ring built anew starts now).
  double ringStart() const {
    auto outline = ring()->layer()->findLayer("ring");
    // Larger than any clock time these tests reach. An outline without animations would return it
    // unchanged and fail a comparison with the present time. The smallest start is taken because a
    // style may begin some of its animations later than others.
    double first = 1e9;
    for (const std::string& key : outline->animationKeys()) first = std::min(first, outline->animation(key)->beginTime);
    return first;
  }
  double now() const { return loop.mediaClock().now(); }
  // Ring views in the strip: never more than one.
  int ringsInStrip() const {
    int n = 0;
    for (const auto& v : card().strip().subviews()) n += dynamic_cast<RingView*>(v.get()) != nullptr;
    return n;
  }
  std::string expectedSignature(St status, RingStyleKind style) {
    // The reference borrows the shown ring's frame, as the layers may depend on the size. So a
    // ring has to be playing when this is called, even if the style asked for is a different one.
    RingView reference(ctx, RingView::Setup{.frame = ring()->frame(),
                                           .margin = RingPreviewStrip::kRingMargin,
                                           .accent = Status::accent(status, settings),
                                           .style = style,
                                           .suppressCaption = true});
    return ringSignature(*reference.layer());
  }
  std::vector<bool> highlighted() const {
    std::vector<bool> out;
    for (St st : AppSettings::ringStyleStatuses()) out.push_back(card().row(st).isHighlighted());
    return out;
  }
  void pickInRow(St status, RingStyleKind style) {
    reveal(card().row(status));
    // The style's enum value serves as the menu index, so the popup has to list the styles in the
    // order of the enum.
    card().row(status).popup().pick(static_cast<int>(style));
    settle();
  }
  // The timers running besides the preview's, counted with it stopped.
  std::size_t othersTimers() {
    // The preview holds one timer at most, so with a replay pending and 5 timers running, the
    // others are 4.
    const bool had = card().replayPending();
    return loop.activeTimers() - (had ? 1 : 0);
  }
};

TEST_F(RingStyles, SevenStylesGiveSevenDifferentRings) {
  open(kWholePage);
  std::set<std::string> seen;
  for (RingStyleKind style : prefs::allCases<RingStyleKind>()) {
    // Off is skipped since it stands for no ring at all. Were two of the rest to share a
    // signature, the set would be smaller and the tests below could accept the wrong style.
    if (style != RingStyleKind::off) seen.insert(expectedSignature(St::working, style));
  }
  EXPECT_EQ(seen.size(), 7u) << "the signature tells the styles apart";
}

TEST_F(RingStyles, PicksAndNameClicksStoreTheStyleAndPlayIt) {
  open(kWholePage);
  ASSERT_TRUE(ring());
  EXPECT_EQ(card().editingStatus(), St::working);
  EXPECT_EQ(ringSignature(*ring()->layer()), expectedSignature(St::working, settings.ringStyle(St::working)));
  EXPECT_TRUE(ring()->layer()->findLayer("caption")) << "the default caption style shows the caption";
  EXPECT_EQ(card().row(St::needs).popup().titleOfSelectedItem(), "Corners");
  EXPECT_EQ(card().row(St::paused).popup().itemTitles().back(), "Marching Ants");

  struct Case {
    const char* action;
    std::function<void()> act;
    const char* key;     // the defaults key that must hold `stored`
    const char* stored;  // "" when nothing is stored
    St editing;
    std::optional<RingStyleKind> plays;  // none: no ring
  };
  // Each case continues from the one before. Name clicks change the edited status without storing
  // a style, and the unknown title leaves paused being edited with its ants still playing, even
  // though it was aimed at working.
  const std::vector<Case> cases{
      {"a pick in another row edits that status", [&] { pickInRow(St::done, RingStyleKind::ripple); }, "ringStyle-done",
       "\"ripple\"", St::done, RingStyleKind::ripple},
      {"a click on a name previews it", [&] { click(card().row(St::needs).name()); }, "ringStyle-needs", "",
       St::needs, RingStyleKind::corners},
      {"Off removes the ring at once", [&] { pickInRow(St::needs, RingStyleKind::off); }, "ringStyle-needs", "\"off\"",
       St::needs, std::nullopt},
      {"a status without a style plays nothing", [&] { click(card().row(St::idle).name()); }, "ringStyle-idle", "",
       St::idle, std::nullopt},
      {"another status plays again", [&] { click(card().row(St::paused).name()); }, "ringStyle-paused", "",
       St::paused, RingStyleKind::ants},
      {"a title that names no style does nothing", [&] { card().pickStyle(St::working, "Sparkles"); },
       "ringStyle-working", "", St::paused, RingStyleKind::ants},
      {"neon for working", [&] { pickInRow(St::working, RingStyleKind::neon); }, "ringStyle-working", "\"neon\"", St::working,
       RingStyleKind::neon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    c.act();
    EXPECT_EQ(stored(c.key), c.stored);
    EXPECT_EQ(card().editingStatus(), c.editing);
    std::vector<bool> rows;
    // Builds the whole expected list, so a tint left behind on the row edited before fails as
    // surely as a missing one.
    for (St st : AppSettings::ringStyleStatuses()) rows.push_back(st == c.editing);
    EXPECT_EQ(highlighted(), rows) << "the edited row is tinted, the others clear";
    EXPECT_EQ(card().row(c.editing).layer()->backgroundColor,
              card().row(c.editing).resolve(Status::accent(c.editing, settings)).withAlpha(0.1));
    EXPECT_LE(ringsInStrip(), 1);
    if (c.plays) {
      ASSERT_TRUE(ring());
      EXPECT_EQ(ringSignature(*ring()->layer()), expectedSignature(c.editing, *c.plays));
      // The signature holds no timing, so the lifetime is compared separately; the replay is timed
      // by it.
      EXPECT_DOUBLE_EQ(ring()->lifetime(), RingView::lifetimeFor(*c.plays));
      EXPECT_TRUE(card().replayPending());
    } else {
      EXPECT_FALSE(ring());
      // The timer must go with the ring, or a later replay would run for a status that has nothing
      // to play.
      EXPECT_FALSE(card().replayPending());
    }
  }
}

TEST_F(RingStyles, TheCardIsLaidOutAroundItsMockTerminal) {
  open(kWholePage);
  const double w = card().frame().width();
  EXPECT_DOUBLE_EQ(card().frame().height(), 412);
  EXPECT_DOUBLE_EQ(card().expandedHeight(), 412);
  std::size_t i = 0;
  for (St st : AppSettings::ringStyleStatuses()) {
    // The rows follow each other at 48, 82, 116 and so on; the index moves on inside the
    // expression, once per status.
    EXPECT_EQ(card().row(st).frame(), Rect::make(8, 48 + 34.0 * static_cast<double>(i++), w - 16, 34));
  }
  const Rect strip = card().strip().frame();
  // The strip ends at 228 + 172 = 400, which leaves 12 below it in the card's 412.
  EXPECT_EQ(strip, Rect::make(14, 228, w - 28, 172));
  const Rect terminal = card().strip().terminal().frame();
  // Leaves 30 on each side, 48 above and 26 below: in a strip 496 wide the terminal is 436 by 98.
  EXPECT_EQ(terminal, Rect::make(30, 48, strip.width() - 60, 172 - 48 - 26));
  ASSERT_TRUE(ring());
  // The 29 is made up of 5 out to the ring and a margin of 24 around it, so a terminal of 436 by
  // 98 gets a ring view of 494 by 156.
  EXPECT_EQ(ring()->frame(), terminal.insetBy(-29, -29)) << "outset 5 to the ring, then the ring's margin";
  EXPECT_EQ(texts(*ring()->layer()), (std::vector<std::string>{"VS", "Glimmerpod  caption preview"}))
      << "the editor badge, the project and the task";
}

TEST_F(RingStyles, ThePreviewLoopsOnOneTimerAndRestartsOnEveryChange) {
  // Taken before the pane exists, for the check at the end that nothing outlives it. The count
  // after opening is a separate one, because an open pane may run timers besides the preview's.
  const std::size_t idle = loop.activeTimers();
  open(kWholePage);
  const std::size_t others = othersTimers();
  ASSERT_TRUE(ring());
  const double began = ringStart();
  EXPECT_DOUBLE_EQ(began, now());
  const double every = RingView::lifetimeFor(settings.ringStyle(St::working)) + 0.5;  // 4.35 s for breath
  EXPECT_EQ(loop.activeTimers(), others + 1);
  // Stops 0.05 s short of the replay, and the next step goes 0.05 s past it. For breath these are
  // 4.30 and 4.40 s, while the new ring must have begun at 4.35, when the timer was due, and not
  // when the clock stopped.
  advance(every - 0.05);
  EXPECT_DOUBLE_EQ(ringStart(), began) << "the ring plays to its end and a short pause";
  advance(0.1);
  ASSERT_TRUE(ring());
  EXPECT_DOUBLE_EQ(ringStart(), began + every) << "then starts again";
  EXPECT_EQ(loop.activeTimers(), others + 1) << "on one timer";
  EXPECT_EQ(ringsInStrip(), 1);

  struct Case {
    const char* action;
    std::function<void()> act;
    bool plays;
    bool captioned;
  };
  // The cases come in pairs that take something away and bring it back. Turning the caption off
  // keeps the ring and only drops its caption layer, while highlights off and leaving the tab
  // remove the ring as well.
  const std::vector<Case> cases{
      {"the caption style Off", [&] { click(*caption().styleBar().cells()[0]); }, true, false},
      {"a caption style again", [&] { click(*caption().styleBar().cells()[2]); }, true, true},
      {"highlights off", [&] { click(row("highlightsEnabled").control<Switch>()); }, false, false},
      {"highlights on", [&] { click(row("highlightsEnabled").control<Switch>()); }, true, true},
      {"the tab left", [&] { pane->paneDidDisappear(); }, false, false},
      {"the tab shown again", [&] { pane->paneDidAppear(); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    advance(1);  // into the ring, so a restart shows
    c.act();
    EXPECT_EQ(ringsInStrip(), c.plays ? 1 : 0);
    if (c.plays) {
      ASSERT_TRUE(ring());
      EXPECT_DOUBLE_EQ(ringStart(), now()) << "restarted from the beginning";
      EXPECT_EQ(ring()->layer()->findLayer("caption") != nullptr, c.captioned);
      EXPECT_EQ(loop.activeTimers(), others + 1);
    } else {
      EXPECT_FALSE(card().replayPending());
      // Ten seconds is more than two rounds of the 4.35 s loop, so a timer still running would
      // have shown itself.
      advance(10);
      EXPECT_FALSE(ring()) << "no timer brings it back";
    }
  }
  EXPECT_EQ(card().editingStatus(), St::working) << "the edited status outlives leaving the tab";

  // A pane that goes away while the preview plays leaves no timer behind.
  window->close();
  window.reset();
  // The window holds the pane as its content view, so the pane is destroyed only when both
  // references are gone.
  pane.reset();
  EXPECT_EQ(loop.activeTimers(), idle);
  // Lets the loop run on after the pane's end, so a callback still waiting would fire here and not
  // go unseen.
  advance(10);
}

TEST_F(RingStyles, FoldingStopsThePreviewAndUnfoldingStartsItAgain) {
  open(kWholePage);
  const std::size_t others = othersTimers();
  ASSERT_TRUE(ring());
  EXPECT_EQ(card().chevron().text(), "▾");

  click(card().header());
  EXPECT_FALSE(card().isExpanded());
  EXPECT_EQ(card().chevron().text(), "▸");
  EXPECT_DOUBLE_EQ(card().frame().height(), 52);
  // Folding hides the body views and keeps them, so their rows and the strip are still there when
  // the card unfolds.
  for (const auto& v : card().body()) EXPECT_TRUE(v->isHidden());
  EXPECT_FALSE(ring());
  EXPECT_EQ(loop.activeTimers(), others);
  click(card().header());  // a fold and a caption pick while folded play nothing
  click(card().header());
  // The two clicks before it unfold and fold again, so the card is folded here. A caption pick
  // restarts the preview on an open card and must not do so now.
  caption().pickStyle(AppSettings::CaptionStyle::segmented);
  advance(10);
  EXPECT_FALSE(ring());

  click(card().header());
  EXPECT_EQ(card().chevron().text(), "▾");
  EXPECT_DOUBLE_EQ(card().frame().height(), 412);
  for (const auto& v : card().body()) EXPECT_FALSE(v->isHidden());
  ASSERT_TRUE(ring());
  EXPECT_DOUBLE_EQ(ringStart(), now());
  // The ring has to fit the terminal as laid out after unfolding, so it cannot be built on a frame
  // from the folded state.
  EXPECT_EQ(ring()->frame(), card().strip().terminal().frame().insetBy(-29, -29));
  EXPECT_EQ(loop.activeTimers(), others + 1);
}

TEST_F(RingStyles, WithHighlightsOffPicksStillStoreAndMoveTheTintButNoRingPlays) {
  // Set before opening, so the pane is built with highlights off and there is no ring to remove.
  settings.setHighlightsEnabled(false);
  open(kWholePage);
  EXPECT_FALSE(ring());
  // Goes by the title in the menu, as a pick would, and makes the status the edited one even
  // though nothing can play.
  card().pickStyle(St::done, "Neon");
  EXPECT_EQ(settings.ringStyle(St::done), RingStyleKind::neon);
  EXPECT_EQ(card().editingStatus(), St::done);
  EXPECT_TRUE(card().row(St::done).isHighlighted());
  card().pickStatus(St::needs);
  EXPECT_TRUE(card().row(St::needs).isHighlighted());
  EXPECT_FALSE(card().row(St::done).isHighlighted());
  EXPECT_FALSE(ring());
  EXPECT_FALSE(card().replayPending());
}

TEST_F(RingStyles, ThePreviewPlaysOnlyWhileItsStripIsScrolledIntoSight) {
  open({560, 700});  // at the page's top, far above the card
  EXPECT_FALSE(ring()) << "a ring out of sight would redraw the window for nobody";
  EXPECT_FALSE(card().replayPending());
  advance(10);
  EXPECT_FALSE(ring());

  struct Step {
    const char* what;
    std::function<void()> act;
    bool plays;
  };
  const std::vector<Step> steps{
      {"the strip scrolled into sight", [&] { reveal(card().strip()); }, true},
      {"its last rows at the window's bottom edge",
       [&] {
         const Rect strip = card().strip().convertRectTo(card().strip().bounds(), &pane->page());
         const double shown = pane->scrollView().contentView().bounds().height();
         // Puts the bottom of the view 10 points below the strip's top. With the strip at 3000 and
         // 700 in sight, it scrolls to 2310 and shows up to 3010. That sliver is enough to keep
         // the ring playing.
         pane->scrollView().contentView().scrollToPoint({0, strip.minY() + 10 - shown});
         settle();
       },
       true},
      {"back to the top", [&] { pane->scrollView().contentView().scrollToPoint({0, 0}); settle(); }, false},
      {"a pill's jump to Highlights and on to the card", [&] {
         pane->scrollToSection(3);
         // Waits until the animated jump is over, so that it cannot scroll on and undo the reveal
         // that follows.
         advance(SettingsPane::kJumpSeconds + 0.1);
         reveal(card().strip());
       }, true},
      {"the tab left with the strip in sight", [&] { pane->paneDidDisappear(); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    advance(1);
    s.act();
    EXPECT_EQ(ringsInStrip(), s.plays ? 1 : 0);
    // Ring and timer are checked together, because a timer left running out of sight would build
    // the ring again later.
    EXPECT_EQ(card().replayPending(), s.plays) << "the loop's timer runs with the ring, not without";
    if (s.plays) {
      ASSERT_TRUE(ring());
    } else {
      advance(10);
      EXPECT_FALSE(ring()) << "no timer brings it back";
    }
  }
}

}  // namespace
}  // namespace gp::test
