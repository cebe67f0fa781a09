// The list preview of the Display section: three sample sessions drawn by
// the session list's own cell, ordered as the list would order them; a
// change of a display setting below it draws them again and flashes the
// part it changed (the first row that shows it), or the whole rows area when
// no row does; other changes draw without a flash; nothing is heard while
// the tab is not shown.
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/LivePreviewCard.h"
#include "app/settingswindow/PreviewSessions.h"
#include "app/settingswindow/StatusColorsCard.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Switch.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

using Key = AppSettings::DisplayKey;
using Gauge = AppSettings::ContextGaugeStyle;
using Sort = AppSettings::SortMode;

// Expectations are read back from the card's own cells and overlay, so they test what is drawn and
// not just what is stored. The card is looked up in its slot on every call, and the cast holds
// only while that slot carries the live preview card.
class LivePreview : public SettingsFixture {
 protected:
  LivePreviewCard& card() const {
    return static_cast<LivePreviewCard&>(*pane->slot(SettingsSlot::livePreview).card());
  }
  // The task titles the three cells show, top to bottom.
  std::vector<std::string> shownTitles() const {
    std::vector<std::string> out;
    for (const auto& cell : card().cells()) {
      // A cell whose title layer holds no text adds an empty string, so the result keeps one entry
      // per cell and a missing title shows up at its own position.
      const auto shown = texts(*layerNamed(*cell, "title"));
      out.push_back(shown.empty() ? "" : shown.front());
    }
    return out;
  }
  // The part of cell `i` whose view's layer is `name` (inside `within` when given).
  View& part(std::size_t i, const char* name, const char* within = nullptr) const {
    View* scope = card().cells().at(i).get();
    if (within) scope = viewNamed(*scope, within);
    View* v = scope ? viewNamed(*scope, name) : nullptr;
    EXPECT_TRUE(v) << "no part " << name;
    // A missing part is recorded as a failure above, but the function must still return a
    // reference, so the whole cell stands in and the test goes on to its other checks.
    return v ? *v : *card().cells().at(i);
  }
  // Where a flash around `target` lies in the overlay: the target grown by 3.5.
  Rect ringAround(View& target) const {
    // A negative inset grows the rect on every side: a target 40 by 20 gives a ring 47 by 27 whose
    // origin lies 3.5 further left and up. The result is in the overlay's coordinates, the ones
    // the ring's path uses.
    return target.convertRectTo(target.bounds(), &card().overlay()).insetBy(-3.5, -3.5);
  }
  const ShapeLayer& ring() const { return *card().overlay().ring(); }
  bool flashing() const { return ring().animation("flash") != nullptr; }
  // Needs a running flash, as the animation is dereferenced unchecked. Ask flashing() first.
  double flashBegan() const { return ring().animation("flash")->beginTime; }
  double now() const { return loop.mediaClock().now(); }
  void pickIn(const std::string& rowId, int index) {
    reveal(row(rowId));
    row(rowId).control<PopUpButton>().pick(index);
    settle();
  }
  // A click toggles whatever is set, so the outcome depends on the state left by earlier steps.
  // Adding or moving a flip in a list of cases turns round those that follow it.
  void flip(const std::string& rowId) { click(row(rowId).control<Switch>()); }
};

TEST_F(LivePreview, TheSampleSessionsAndTheirOrder) {
  const std::vector<SessionRow> rows = previewsessions::all(settings);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cwd, "/home/you/Projects/Glimmerpod");
  EXPECT_EQ(rows[1].tty, "preview-needs");
  EXPECT_EQ(rows[2].model, "Haiku 4.5");
  EXPECT_EQ(rows[0].step, "Bash · git push");
  EXPECT_EQ(rows[0].ctxPct(), 62);
  EXPECT_EQ(rows[0].shellPid, -1);
  settings.setLanguage(prefs::Language::zh);
  EXPECT_EQ(previewsessions::all(settings)[2].taskTitle, "landing page 文案改版") << "read afresh in the language";
  // The language goes back to English before the pane opens, because the titles compared below are
  // the English ones.
  settings.setLanguage(prefs::Language::en);

  open({560, 900});
  EXPECT_DOUBLE_EQ(card().frame().height(), LivePreviewCard::kHeight);
  EXPECT_DOUBLE_EQ(card().heightForWidth(card().frame().width()), 204);
  EXPECT_GT(card().heightForWidth(300), 204) << "a narrow card wraps the hint below the title";
  for (std::size_t i = 0; i < 3; ++i) {
    // The cells stack without gaps at 0, 54 and 108 inside the rows box. With the box starting at
    // 34, the third one ends at 34 + 162 = 196, which leaves 8 of the card's 204 below it.
    EXPECT_EQ(card().cells()[i]->frame(), Rect::make(0, 54.0 * static_cast<double>(i), card().rowsBox().frame().width(), 54));
  }
  EXPECT_EQ(card().rowsBox().frame().minY(), 34);

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> titles;
  };
  const std::string g = "Add live preview to settings", d = "Make the crawler incremental", l = "Rewrite the landing copy";
  // The cases run on one pane and each starts from the state the last one left. The default
  // priority puts needs before done, hence d, l; with done first it is l, d. The working session g
  // has no place in the jump priority and stays last in both.
  const std::vector<Case> cases{
      {"by project: as listed", [] {}, {g, d, l}},
      {"by status: the jump priority, then working", [&] { pickIn("sortMode", static_cast<int>(Sort::status)); },
       {d, l, g}},
      {"a new priority re-orders at once", [&] {
         settings.setJumpPriority({SessionStatus::done, SessionStatus::needs, SessionStatus::paused});
         settle();
       }, {l, d, g}},
      {"by project again", [&] { pickIn("sortMode", static_cast<int>(Sort::custom)); }, {g, d, l}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(shownTitles(), c.titles);
    std::vector<std::string> ordered;
    // The card's ordered sessions are compared as well as the drawn titles, so cells that were not
    // redrawn after a new order cannot go unnoticed.
    for (const SessionRow& r : card().ordered()) ordered.push_back(r.taskTitle);
    EXPECT_EQ(ordered, c.titles);
  }
}

TEST_F(LivePreview, EachDisplaySettingFlashesThePartItChanged) {
  open({560, 900});
  EXPECT_FALSE(flashing()) << "shown without a flash";
  View& rowsArea = card().rowsBox();
  const double group = Theme::group(settings);

  struct Case {
    const char* action;
    // The stored values below are JSON text, so a string setting is expected with its quotes while
    // a switch is a bare true or false.
    std::function<void()> act;
    const char* key;  // the stored setting
    std::string stored;
    // A function rather than a reference, because the part is to be found only after the action
    // has run: a label that was just switched on may have no view before that.
    std::function<View&()> flashed;
    double corner;  // of the target, before the ring grows it
  };
  // Order matters here. Each switch goes off and then on again where both ways are tested, and
  // switching off flashes the rows area since no row shows the part any more.
  const std::vector<Case> cases{
      {"status labels off", [&] { flip("showStatusLabels"); }, "showStatusLabels", "false", [&]() -> View& { return rowsArea; }, group},
      {"status labels on", [&] { flip("showStatusLabels"); }, "showStatusLabels", "true",
       [&]() -> View& { return part(0, "status"); }, 6},
      {"the step label on: only the working row has a step, the first row has none",
       [&] {
         // Sorting by status moves the working session to the bottom, so its step label is looked
         // for in cell 2. The sort pick asks for a flash of its own; the ring checked afterwards
         // must be the one of the flip that follows. This order stays until the sort mode case
         // near the end.
         pickIn("sortMode", static_cast<int>(Sort::status));
         flip("showStepLabel");
       },
       "showStepLabel", "true", [&]() -> View& { return part(2, "step"); }, 6},
      {"model label off", [&] { flip("showModelLabel"); }, "showModelLabel", "false", [&]() -> View& { return rowsArea; }, group},
      {"model label on", [&] { flip("showModelLabel"); }, "showModelLabel", "true",
       [&]() -> View& { return part(0, "model"); }, 6},
      {"the bottom bar", [&] { pickIn("contextGaugeStyle", static_cast<int>(Gauge::bar)); }, "contextGaugeStyle",
       "\"bar\"", [&]() -> View& { return part(0, "contextBar"); }, 6},
      {"the capsule", [&] { pickIn("contextGaugeStyle", static_cast<int>(Gauge::capsule)); }, "contextGaugeStyle",
       "\"capsule\"", [&]() -> View& { return part(0, "pct", "usage"); }, 6},
      {"no gauge", [&] { pickIn("contextGaugeStyle", static_cast<int>(Gauge::off)); }, "contextGaugeStyle",
       "\"off\"", [&]() -> View& { return rowsArea; }, group},
      {"working time off", [&] { flip("showDuration"); }, "showDuration", "false", [&]() -> View& { return rowsArea; },
       group},
      {"working time on", [&] { flip("showDuration"); }, "showDuration", "true",
       [&]() -> View& { return part(0, "meta"); }, 6},
      {"tokens off", [&] { flip("showTokens"); }, "showTokens", "false", [&]() -> View& { return rowsArea; }, group},
      {"tokens on", [&] { flip("showTokens"); }, "showTokens", "true", [&]() -> View& { return part(0, "meta"); }, 6},
      {"the sort mode", [&] { pickIn("sortMode", static_cast<int>(Sort::custom)); }, "sortMode", "\"custom\"",
       [&]() -> View& { return rowsArea; }, group},
      {"a status colour palette", [&] { click(*pane->statusColorsCard().paletteCards()[4]); }, "", "",
       [&]() -> View& { return rowsArea; }, group},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // The clock has to move between cases. The start of the flash is compared with the present
    // time, and a ring left over from the previous case would pass if no time had gone by.
    advance(0.2);  // a later flash starts afresh
    c.act();
    // A case that names no key is judged by its ring alone.
    if (*c.key) {
      EXPECT_EQ(stored(c.key), c.stored);
    }
    // Stops the test here when nothing flashes, since the next line reads the animation's start.
    ASSERT_TRUE(flashing());
    EXPECT_DOUBLE_EQ(flashBegan(), now());
    View& target = c.flashed();
    const Rect want = ringAround(target);
    const Rect got = ring().path.bounds();
    EXPECT_NEAR(got.minX(), want.minX(), 0.01);
    EXPECT_NEAR(got.minY(), want.minY(), 0.01);
    EXPECT_NEAR(got.width(), want.width(), 0.01);
    EXPECT_NEAR(got.height(), want.height(), 0.01);
    // The expected colour is worked out from the settings after the action, so in the palette case
    // the ring has to wear the accent of the palette just picked.
    EXPECT_EQ(ring().strokeColor, card().overlay().resolve(Status::accent(SessionStatus::working, settings)));
    // The layer's own opacity stays at 0 and only the animation makes the ring visible, so nothing
    // has to be cleaned up when it ends.
    EXPECT_DOUBLE_EQ(ring().opacity, 0) << "invisible at rest";
    (void)c.corner;
  }
  advance(PreviewFlashOverlay::kDuration + 0.1);
  const auto opacity = ring().presentationValue("opacity", now());
  ASSERT_TRUE(opacity);
  EXPECT_DOUBLE_EQ(std::get<double>(*opacity), 0) << "gone when it ends";
}

TEST_F(LivePreview, ChangesWithoutADisplayKeyRedrawWithoutAFlashAndOnlyWhileShown) {
  // Set before the pane opens, so the first drawing already uses this order and no change is
  // announced to the card.
  settings.setSortMode(Sort::status);
  open({560, 900});
  ASSERT_TRUE(card().isObserving());
  const std::string g = "Add live preview to settings", d = "Make the crawler incremental", l = "Rewrite the landing copy";
  settings.setJumpPriority({SessionStatus::done, SessionStatus::needs, SessionStatus::paused});
  settle();
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{l, d, g}));
  EXPECT_FALSE(flashing()) << "the priority names no display setting";

  // Counted while the card already observes, so a second registration would show as one more.
  const std::size_t observers = center.observerCount();
  card().startObserving();  // a second start keeps one observation
  EXPECT_EQ(center.observerCount(), observers);
  settings.setShowModelLabel(false);
  settle();
  EXPECT_TRUE(flashing());
  const double began = flashBegan();
  // Sets the two starts 0.1 s apart; at the same clock time a restarted ring could not be told
  // from the old one.
  advance(0.1);
  settings.setShowModelLabel(true);
  settle();
  EXPECT_NE(flashBegan(), began) << "the second change restarts the ring";

  pane->paneDidDisappear();
  EXPECT_FALSE(card().isObserving());
  const std::size_t left = center.observerCount();
  // Less than before, not less by a fixed number, as other parts of the pane may stop listening at
  // the same moment.
  EXPECT_LT(left, observers);
  card().stopObserving();  // stopping again does nothing
  EXPECT_EQ(center.observerCount(), left);
  settings.setJumpPriority({SessionStatus::needs, SessionStatus::paused, SessionStatus::done});
  settle();
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{l, d, g})) << "not heard while the tab is left";
  // Puts a second between the last ring and the check below, which is about a flash that showing
  // the tab again might start.
  advance(1);
  pane->paneDidAppear();
  settle();
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{d, l, g})) << "drawn again when shown";
  EXPECT_FALSE(flashing());
}

TEST_F(LivePreview, AFlashNeedsATargetWithASizeInAWindow) {
  open({560, 900});
  PreviewFlashOverlay& overlay = card().overlay();
  // At 40 by 20 this view is large enough to flash, so only the missing window can be what refuses
  // it.
  auto loose = std::make_shared<View>();
  loose->setFrame(Rect::make(0, 0, 40, 20));
  overlay.flash(*loose, 6);
  settle();
  EXPECT_FALSE(flashing()) << "not in a window";

  auto thin = std::make_shared<View>();
  thin->setFrame(Rect::make(10, 10, 40, 1));
  card().rowsBox().addSubview(thin);
  overlay.flash(*thin, 6);
  settle();
  EXPECT_FALSE(flashing()) << "a point high";

  auto chip = std::make_shared<View>();
  // The same place and width as the thin view but 8 high, so the height alone makes the difference
  // between no flash and one.
  chip->setFrame(Rect::make(10, 10, 40, 8));
  card().rowsBox().addSubview(chip);
  overlay.flash(*chip, 6);
  // Asked for in the handler, played at the display pass.
  EXPECT_FALSE(flashing());
  settle();
  ASSERT_TRUE(flashing());
  EXPECT_EQ(ring().path.bounds(), ringAround(*chip));
  // The corner is the smaller of half the height and the radius, grown with the ring.
  overlay.flash(*chip, 2);
  settle();
  // Half the height is 4 and the radius asked for is 2, so 2 wins and the ring's corner is 5.5.
  EXPECT_EQ(ring().path, Path::roundedRect(ringAround(*chip), 2 + 3.5));
  overlay.flash(*chip, 30);
  settle();
  // Now 30 is asked for and half the height, 4, wins, giving a corner of 7.5.
  EXPECT_EQ(ring().path, Path::roundedRect(ringAround(*chip), 4 + 3.5));
  EXPECT_EQ(ring().animationKeys(), std::vector<std::string>{"flash"}) << "one ring at a time";
}

}  // namespace
}  // namespace gp::test
