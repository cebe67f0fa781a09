// What the session row and group header cells show: the row plan's
// decisions as a table, the header's label, chevron, counts and slice, and
// the parts the list hit-tests and the settings preview flashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/shell/ChildCell.h"
#include "app/shell/HeaderCell.h"
#include "app/shell/SessionRowPlan.h"
#include "platform/graphics/GradientLayer.h"
#include "tests/shell/ListFixture.h"

namespace gp {
namespace {

using test::layerNamed;
using test::texts;

// Exercises the decisions behind a session row and what the row and header cells draw from them.
// The plan test passes a row, the settings and one clock reading straight to SessionRowPlan::make.
// The cell tests show a HeaderCell or ChildCell at a fixed size, configure it, let it settle, and
// then read layers and views by name. The settings and the preferred languages belong to the
// fixture, so cases in one test share them and have to clear or overwrite what an earlier case
// set. Cells are also configured repeatedly on purpose, because a reused cell must show nothing of
// its previous content.
class RowCellsTest : public test::ListFixture {};

// Each case edits the same starting row, a titled working session with tokens, and checks only the
// plan fields it is about. A case that sets no field relies on the fixture's row and the default
// settings, where step labels are off and status labels are on.
TEST_F(RowCellsTest, TheRowPlanDecidesTitleLayoutStepAndRightEnd) {
  struct Case {
    const char* what;
    std::function<void(SessionRow&, AppSettings&)> set;
    std::function<void(const SessionRowPlan&)> check;
  };
  // Read once and used both for the shells' start time and for the plan, so the elapsed time is
  // exactly 95 seconds however slowly the test runs.
  const double now = loop.wallNow();
  const std::vector<Case> cases{
      {"untitled working row is numbered", [](SessionRow& r, AppSettings&) { r.taskTitle.clear(), r.seq = 3; },
       [](const SessionRowPlan& p) { EXPECT_EQ(p.title, "Session 03"); EXPECT_FALSE(p.idleLayout); }},
      {"untitled idle row takes the idle layout",
       [](SessionRow& r, AppSettings&) { r.taskTitle.clear(), r.status = SessionStatus::idle; },
       [](const SessionRowPlan& p) {
         // The starting row carries tokens and a model, so the empty figures below come from the
         // idle layout and not from missing data.
         EXPECT_EQ(p.title, "Idle");
         EXPECT_TRUE(p.idleLayout);
         EXPECT_TRUE(p.meta.empty());
         // -1 means no percentage at all, which differs from a context that is 0 percent full.
         EXPECT_EQ(p.pct, -1);
         EXPECT_TRUE(p.model.empty());
       }},
      {"titled idle row without figures shows no metrics",
       [](SessionRow& r, AppSettings&) { r.status = SessionStatus::idle, r.workSec = 0, r.ctxTokens = 0; },
       [](const SessionRowPlan& p) { EXPECT_FALSE(p.always); EXPECT_TRUE(p.meta.empty()); EXPECT_EQ(p.pct, -1); }},
      {"titled idle row with tokens shows them",
       [](SessionRow& r, AppSettings&) { r.status = SessionStatus::idle, r.workSec = 0; },
       [](const SessionRowPlan& p) { EXPECT_TRUE(p.always); EXPECT_EQ(p.pct, 20); EXPECT_EQ(p.model, "Opus"); }},
      {"agents-only step gives way to two shells with a plural",
       [now](SessionRow& r, AppSettings& s) {
         s.setShowStepLabel(true);
         // 95 seconds is one full minute and 35 seconds, and the label drops the remainder: "1m".
         // The next case sets no start time and so gets no duration after its shell count.
         r.step = SessionRowPlan::kAgentsOnlyStep, r.bgShells = 2, r.bgShellsSince = now - 95;
       },
       [](const SessionRowPlan& p) { EXPECT_EQ(p.step, "Background · 2 shells running · 1m"); EXPECT_TRUE(p.showStep); }},
      {"one shell, no plural",
       [](SessionRow& r, AppSettings& s) { s.setShowStepLabel(true), r.bgShells = 1; },
       [](const SessionRowPlan& p) { EXPECT_EQ(p.step, "Background · 1 shell running"); }},
      {"a step of a session that neither works nor runs shells is not shown",
       [](SessionRow& r, AppSettings& s) { s.setShowStepLabel(true), r.status = SessionStatus::done, r.step = "Reading"; },
       [](const SessionRowPlan& p) { EXPECT_FALSE(p.showStep); }},
      {"step labels off show no step",
       [](SessionRow& r, AppSettings&) { r.step = "Reading"; },
       [](const SessionRowPlan& p) { EXPECT_TRUE(p.step.empty()); EXPECT_FALSE(p.showStep); }},
      {"bar gauge: the percentage gives way to the step, the bar stays",
       [](SessionRow& r, AppSettings& s) {
         // The percentage gives way only when there is a step to show. The next case keeps the bar
         // but has no step, and there the percentage is back.
         s.setContextGaugeStyle(AppSettings::ContextGaugeStyle::bar), s.setShowStepLabel(true), r.step = "Reading";
       },
       [](const SessionRowPlan& p) { EXPECT_FALSE(p.showPctText); EXPECT_TRUE(p.showBar); }},
      {"bar gauge without a step shows both",
       [](SessionRow&, AppSettings& s) { s.setContextGaugeStyle(AppSettings::ContextGaugeStyle::bar); },
       [](const SessionRowPlan& p) { EXPECT_TRUE(p.showPctText); EXPECT_TRUE(p.showBar); }},
      {"a desktop window: its state, no percentage, no agents, a project prefix by status",
       [](SessionRow& r, AppSettings& s) {
         // Sorted by status, the headers no longer name the project, so the row's own line has to
         // begin with it.
         s.setSortMode(AppSettings::SortMode::status);
         // The two agents are there to be ignored: on an ordinary row they would replace the pill,
         // as the next case shows, but a desktop row keeps its pill.
         r.isDesktop = true, r.cwd = "Claude App", r.status = SessionStatus::done, r.bgAgents = 2;
       },
       [](const SessionRowPlan& p) {
         EXPECT_EQ(p.meta.text(), "Claude App · ✓ Reply done");
         EXPECT_EQ(p.pct, -1);
         EXPECT_TRUE(p.freeMeta);
         EXPECT_FALSE(p.showAgents);
         EXPECT_TRUE(p.showPill);
       }},
      {"agents take the pill's place",
       [](SessionRow& r, AppSettings&) { r.bgAgents = 2; },
       [](const SessionRowPlan& p) { EXPECT_TRUE(p.showAgents); EXPECT_FALSE(p.showPill); }},
      {"status labels off and no agents leave the end empty",
       [](SessionRow&, AppSettings& s) { s.setShowStatusLabels(false); },
       [](const SessionRowPlan& p) { EXPECT_FALSE(p.showAgents); EXPECT_FALSE(p.showPill); }},
  };
  for (const Case& c : cases) {
    // Settings live in the defaults, so a step label or gauge style set by one case would leak
    // into the next. The clearing has to come before the case's own edits.
    for (const std::string& key : defaults.keys()) ASSERT_TRUE(defaults.remove(key).ok());
    SessionRow r = row("alpha", "working", 1);
    c.set(r, settings);
    // The checks run inside lambdas shared by one loop, so without this trace a failure would not
    // say which case it belongs to.
    SCOPED_TRACE(c.what);
    c.check(SessionRowPlan::make(r, settings, now));
  }
  // Changed only after the loop, since the cases above expect English text. The number keeps its
  // two digits in Chinese: 3 becomes 03.
  preferred = {"zh-CN"};
  SessionRow r = row("alpha", "working", 3, "");
  EXPECT_EQ(SessionRowPlan::make(r, settings, now).title, "会话 03");
}

// One cell goes through three configurations in a row, so each block also proves that the label,
// corners and hidden parts of the block before are replaced.
TEST_F(RowCellsTest, AHeaderShowsItsGroup) {
  auto cell = std::make_shared<HeaderCell>(ctx, "header");
  show(cell, Size{384, 46});
  auto shownText = [&] { return test::textOf(*layerNamed(*cell, "folder")); };
  // The last argument goes with the pin in front of the name; the next call leaves it out and the
  // label is the bare "alpha".
  cell->configure("alpha", {{SessionStatus::needs, 1}, {SessionStatus::done, 2}}, false, HeaderKind::project("/work/alpha"),
                  HeaderSource::cursor, true);
  settle();
  EXPECT_EQ(shownText(), "📌 alpha");
  EXPECT_EQ(layerNamed(*cell, "fill")->maskedCorners, SliceGeometry::roundedCorners(SliceRole::top));
  EXPECT_FALSE(layerNamed(*cell, "chevron")->hidden);
  EXPECT_FALSE(layerNamed(*cell, "counts")->hidden);
  EXPECT_EQ(test::textOf(*layerNamed(*cell, "monogram")), "CU");

  // A custom emoji wins over the host; a group without sessions has no chevron.
  settings.setCustomIcon(std::string("🦊"), "/work/alpha");
  // A count list holding only a zero says the group is known to be empty, which hides both chevron
  // and pill. The empty list further down says nothing about the sessions, so there the chevron
  // stays.
  cell->configure("alpha", {{SessionStatus::idle, 0}}, true, HeaderKind::project("/work/alpha"), HeaderSource::terminal);
  settle();
  EXPECT_EQ(shownText(), "alpha");
  EXPECT_EQ(layerNamed(*cell, "fill")->maskedCorners, SliceGeometry::roundedCorners(SliceRole::solo));
  EXPECT_TRUE(layerNamed(*cell, "chevron")->hidden);
  EXPECT_TRUE(layerNamed(*cell, "counts")->hidden);
  EXPECT_FALSE(layerNamed(*cell, "emoji")->hidden);
  // The hidden chevron still has a frame, so the hit test must look at whether it is shown and not
  // only at where the point lies.
  EXPECT_FALSE(cell->chevronHit(test::frameIn(*test::viewNamed(*cell, "chevron"), *cell).center()));

  // No counts at all: the chevron stays, the pill goes.
  cell->configure("Working", {}, false, HeaderKind::forStatus(SessionStatus::working), HeaderSource::vscode);
  settle();
  EXPECT_FALSE(layerNamed(*cell, "chevron")->hidden);
  EXPECT_TRUE(layerNamed(*cell, "counts")->hidden);
  EXPECT_TRUE(layerNamed(*cell, "monogram")->hidden);
}

TEST_F(RowCellsTest, AStatusHeadersBadgeTakesItsStatusColour) {
  // Each status a user colour of its own, far from the others, so a tile that
  // falls back to idle (or to another status) shows; colours are stored as
  // hex, hence the tolerance.
  const std::vector<std::pair<SessionStatus, Color>> cases{
      {SessionStatus::needs, Color::rgb(0.9, 0.1, 0.1)},
      {SessionStatus::working, Color::rgb(0.1, 0.8, 0.2)},
      {SessionStatus::paused, Color::rgb(0.2, 0.3, 0.9)},
      {SessionStatus::done, Color::rgb(0.7, 0.6, 0.1)},
  };
  settings.setUserColor(Color::rgb(0.5, 0.5, 0.5), SessionStatus::idle);
  for (const auto& [status, colour] : cases) settings.setUserColor(colour, status);
  auto cell = std::make_shared<HeaderCell>(ctx, "header");
  show(cell, Size{384, 46});
  for (const auto& [status, colour] : cases) {
    SCOPED_TRACE(std::string(statusWord(status)));
    cell->configure("group", {{status, 1}}, false, HeaderKind::forStatus(status), HeaderSource::vscode);
    settle();
    // The cast is unchecked: the layer named "tile" has to stay a GradientLayer for the reads
    // below to be valid.
    auto tile = std::static_pointer_cast<GradientLayer>(layerNamed(*cell, "tile"));
    ASSERT_EQ(tile->colors.size(), 2u);
    // The first stop is the status colour moved 18 percent of the way to white. For the needs
    // colour, red 0.9 becomes 0.9 + 0.1 * 0.18 = 0.918 and green 0.1 becomes 0.1 + 0.9 * 0.18 =
    // 0.262.
    const Color want = Color::rgb(colour.r + (1 - colour.r) * 0.18, colour.g + (1 - colour.g) * 0.18,
                                  colour.b + (1 - colour.b) * 0.18);
    EXPECT_NEAR(tile->colors[0].r, want.r, 0.004);
    EXPECT_NEAR(tile->colors[0].g, want.g, 0.004);
    EXPECT_NEAR(tile->colors[0].b, want.b, 0.004);
    // The second stop is the same colour darkened to 78 percent, so a red of 0.9 ends at 0.702.
    EXPECT_NEAR(tile->colors[1].r, colour.r * 0.78, 0.004);
    EXPECT_NEAR(tile->colors[1].g, colour.g * 0.78, 0.004);
  }
}

TEST_F(RowCellsTest, AtThePopoversWidthTheFiguresAreNeverCut) {
  // Every status pill, in English and Chinese, over durations of every
  // length: the time and tokens show whole, the chips shown lie whole inside
  // the row's lower line, in order and apart, and never under the pill.
  const SessionStatus statuses[] = {SessionStatus::needs, SessionStatus::working, SessionStatus::paused,
                                    SessionStatus::done,  SessionStatus::checking, SessionStatus::seen};
  const std::int64_t durations[] = {59, 300, 3600, 45000, 360000};  // 59s, 5m, 1.0h, 12.5h, 100.0h
  auto cell = std::make_shared<ChildCell>(ctx, "child");
  show(cell, Size{384, 54});
  int modelsShown = 0, cases = 0;
  for (const char* language : {"en-US", "zh-CN"}) {
    preferred = {language};
    for (SessionStatus status : statuses) {
      for (std::int64_t seconds : durations) {
        SCOPED_TRACE(std::string(language) + " " + std::string(statusWord(status)) + " " + std::to_string(seconds));
        SessionRow r = row("alpha", std::string(statusWord(status)), 1,
                           "Refactor the session list so look-alike sessions never share a row");
        r.workSec = seconds;
        r.ctxTokens = 187'654;
        r.model = "Sonnet";
        cell->configure(r, true, true);
        settle();
        View* meta = test::viewNamed(*cell, "meta");
        View* usage = test::viewNamed(*cell, "usage");
        View* pill = test::viewNamed(*cell, "status");
        ASSERT_TRUE(meta && usage && pill);
        // The pill's left edge is the limit the figures are measured against below, so a hidden
        // pill would make that comparison meaningless.
        ASSERT_FALSE(pill->isHidden());
        ++cases;
        // With GP_ROWS_PNG set, each case also writes a picture named
        // prefix-language-status-seconds.png for looking at by eye. A failed write is ignored and
        // does not fail the test.
        if (const char* out = std::getenv("GP_ROWS_PNG"))
          (void)cell->snapshot(loop.now(), 2).writePng(std::string(out) + "-" + language + "-" +
                                                      std::string(statusWord(status)) + "-" +
                                                      std::to_string(seconds) + ".png");
        EXPECT_GE(meta->frame().size.width, meta->intrinsicContentSize().width) << "the figures are cut";
        // Both edges are converted to the cell's coordinates before they are compared, so the
        // check does not depend on which parent each view has.
        const Rect line = test::frameIn(*usage, *cell);
        EXPECT_LE(line.maxX(), test::frameIn(*pill, *cell).minX() - ChildCell::kEndGap);
        // Holds the right edge of the last piece shown, starting with the figures. Comparing plain
        // frames works only while the figures and the chips share one parent.
        double after = meta->frame().maxX();
        for (const char* name : {"pct", "model"}) {
          View* chip = test::viewNamed(*usage, name);
          ASSERT_NE(chip, nullptr);
          // A chip may be left out, but never drawn cut. A hidden one does not move the edge, so
          // the next chip is measured from the last visible piece.
          if (chip->isHidden()) continue;
          EXPECT_EQ(chip->frame().size.width, chip->intrinsicContentSize().width) << name << " is cut";
          EXPECT_GE(chip->frame().minX(), after + MetricsColumns::kGap - 1e-9) << name;
          EXPECT_LE(chip->frame().maxX(), usage->bounds().maxX() + 1e-9) << name;
          after = chip->frame().maxX();
          if (std::string(name) == "model") ++modelsShown;
        }
      }
    }
  }
  // The room at 384 points is enough for the model chip on most rows.
  EXPECT_GT(modelsShown, cases / 2);
}

TEST_F(RowCellsTest, PartsTheListHitTestsAndThePreviewFlashes) {
  auto cell = std::make_shared<ChildCell>(ctx, "child");
  show(cell, Size{384, 54});
  SessionRow r = row("alpha", "working", 1);
  cell->configure(r, true, true);
  settle();
  View* badge = test::viewNamed(*cell, "agents");
  ASSERT_NE(badge, nullptr);
  // Converting to no view gives window coordinates, which is the space agentBadgeHit expects.
  const Point badgeCentre = badge->convertPointTo(badge->bounds().center(), nullptr);
  EXPECT_FALSE(cell->agentBadgeHit(badgeCentre));  // no agents: no badge to hit
  r.bgAgents = 3;
  cell->configure(r, true, true);
  settle();
  // Measured again after configuring, because the badge's frame may change once it has a count to
  // show.
  const Rect b = badge->convertRectTo(badge->bounds(), nullptr);
  // The badge answers a little beyond its drawn edge. These three points put the sideways margin
  // between 5 and 7 points and the downward one at 7 or more.
  EXPECT_TRUE(cell->agentBadgeHit({b.maxX() + 5, b.midY()}));
  EXPECT_TRUE(cell->agentBadgeHit({b.midX(), b.maxY() + 7}));
  EXPECT_FALSE(cell->agentBadgeHit({b.maxX() + 7, b.midY()}));
  EXPECT_TRUE(layerNamed(*cell, "status")->hidden);  // the badge took the pill's place

  using DK = AppSettings::DisplayKey;
  // Relies on the order of the usage view's children: the duration target is first and the gauge
  // second. Reordering them breaks this check and the last one of this test.
  EXPECT_EQ(cell->previewFlashTarget(DK::contextGauge), test::viewNamed(*cell, "usage")->subviews()[1].get());
  EXPECT_EQ(cell->previewFlashTarget(DK::sortMode), nullptr);
  EXPECT_EQ(cell->previewFlashTarget(DK::statusLabels), nullptr);  // hidden pill
  EXPECT_EQ(cell->previewFlashTarget(DK::stepLabel), nullptr);     // step labels off
  settings.setContextGaugeStyle(AppSettings::ContextGaugeStyle::off);
  // The cell is not configured again after the setting changes, so the target has to follow the
  // current setting and not the one it was last configured with.
  EXPECT_EQ(cell->previewFlashTarget(DK::contextGauge), nullptr);
  settings.setContextGaugeStyle(AppSettings::ContextGaugeStyle::bar);
  cell->configure(r, true, true);
  EXPECT_EQ(cell->previewFlashTarget(DK::contextGauge), test::viewNamed(*cell, "contextBar"));
  // With the agents gone the pill is visible again, and only a visible part can be flashed.
  r.bgAgents = 0;
  cell->configure(r, true, true);
  EXPECT_EQ(cell->previewFlashTarget(DK::statusLabels), test::viewNamed(*cell, "status"));
  EXPECT_EQ(cell->previewFlashTarget(DK::duration), test::viewNamed(*cell, "usage")->subviews()[0].get());
}

TEST_F(RowCellsTest, AReusedRowShowsNoLiftGrowthOrScrollingOfItsLastUse) {
  auto cell = std::make_shared<ChildCell>(ctx, "child");
  show(cell, Size{384, 54});
  cell->configure(row("alpha", "working", 1), true, true);
  // The lift is applied first and checked below, since the checks after reuse would prove nothing
  // if the row had never grown.
  cell->setHovered(HoverLift::card, std::nullopt, std::nullopt, false);
  settle();
  // The bar rests at 18 points, as checked after the reuse, and grows to 1.35 times that: 24.3.
  EXPECT_NEAR(layerNamed(*cell, "bar")->bounds.size.height, 24.3, 1e-9);
  EXPECT_NE(layerNamed(*cell, "fill")->transform, AffineTransform());
  // Nothing ends the hover in between, so configure alone has to take the lift back.
  cell->configure(row("beta", "done", 2), false, true);
  settle();
  EXPECT_DOUBLE_EQ(layerNamed(*cell, "bar")->bounds.size.height, 18);
  EXPECT_EQ(layerNamed(*cell, "fill")->transform, AffineTransform());
  // Under a header a card is a middle or bottom slice with a divider on top.
  EXPECT_EQ(layerNamed(*cell, "fill")->maskedCorners, SliceGeometry::roundedCorners(SliceRole::bottom));
  const auto shown = texts(*cell->layer());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Done"), shown.end());
}

}  // namespace
}  // namespace gp
