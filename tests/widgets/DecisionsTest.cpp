// The pure decisions of the widget kit: entrance windows, columns, the quota
// band's collapse and swap, header counts, tab colours and agent row texts.
#include <gtest/gtest.h>

#include "app/core/model/ModelLabel.h"
#include "app/usage/Pricing.h"
#include "app/widgets/AgentRowText.h"
#include "app/widgets/DotEntrances.h"
#include "app/widgets/HeaderCounts.h"
#include "app/widgets/MetricsColumns.h"
#include "app/widgets/QuotaSwitcher.h"
#include "platform/ui/SystemColors.h"
#include "app/widgets/TabStyle.h"
#include "WidgetFixture.h"

namespace gp {
namespace {

using St = SessionStatus;

// An entrance plays when the status changes to one that has an animation and at least three
// seconds have passed since the last such change. The first status recorded under a key just sets
// the starting point.
TEST(DotEntrancesTest, SequencesUnderOneKey) {
  // Each step: time, status, expected entrance.
  struct Step { double t; SessionStatus status; DotEntrance entrance; bool changed; };
  struct Case { const char* name; std::vector<Step> steps; };
  // Two cases fix where the window starts. A suppressed entrance restarts it: after done at 12,
  // working at 14.5 is only 2.5 seconds on and stays still, though the last entrance played was at
  // 10; done at 17.5 is 3 seconds on and pops. A change to needs doesn't restart it: with a pop at
  // 10 and needs at 11, done at 13 pops because 13 - 10 = 3.
  const Case cases[] = {
      {"first status never plays", {{0, St::done, DotEntrance::none, true}}},
      {"needs then done pops", {{0, St::needs, DotEntrance::none, true}, {10, St::done, DotEntrance::pop, true}}},
      {"needs never plays", {{0, St::done, DotEntrance::none, true}, {10, St::needs, DotEntrance::none, true}}},
      {"working and checking play an intro",
       {{0, St::idle, DotEntrance::none, true}, {5, St::working, DotEntrance::intro, true},
        {9, St::needs, DotEntrance::none, true}, {20, St::checking, DotEntrance::intro, true}}},
      {"every change restarts the window",
       {{0, St::needs, DotEntrance::none, true}, {10, St::done, DotEntrance::pop, true},
        {11, St::working, DotEntrance::none, true}, {12, St::done, DotEntrance::none, true},
        {14.5, St::working, DotEntrance::none, true}, {17.5, St::done, DotEntrance::pop, true}}},
      {"same status again is no change",
       {{0, St::needs, DotEntrance::none, true}, {10, St::done, DotEntrance::pop, true},
        {20, St::done, DotEntrance::none, false}}},
      {"exactly three seconds is enough",
       {{0, St::needs, DotEntrance::none, true}, {10, St::done, DotEntrance::pop, true},
        {11, St::needs, DotEntrance::none, true}, {13, St::done, DotEntrance::pop, true}}},
  };
  for (const Case& c : cases) {
    // A new book per case, so the shared key "k" carries nothing over from the case before.
    DotEntrances book;
    for (const Step& s : c.steps) {
      DotEntrances::Decision d = book.record("k", s.status, s.t);
      EXPECT_EQ(d.entrance, s.entrance) << c.name << " at " << s.t;
      EXPECT_EQ(d.changed, s.changed) << c.name << " at " << s.t;
    }
  }
}

TEST(DotEntrancesTest, KeysAreIndependentAndRecordTheirTimes) {
  DotEntrances book;
  book.record("a", St::needs, 0);
  book.record("b", St::needs, 0);
  // Only one second after the first status, and it still pops: a first needs opens no window.
  EXPECT_EQ(book.record("a", St::done, 1).entrance, DotEntrance::pop);
  // Just one second after the pop under "a". With a window shared between keys this one would be
  // suppressed.
  EXPECT_EQ(book.record("b", St::done, 2).entrance, DotEntrance::pop);
  EXPECT_EQ(book.lastEntranceAt("a"), 1);
  EXPECT_EQ(book.lastStatus("b"), St::done);
  // A key that was never recorded has no time at all, which differs from a time of 0.
  EXPECT_FALSE(book.lastEntranceAt("c"));
}

TEST(MetricsColumnsTest, WidthsPerSettings) {
  struct Case { bool dur, tok, cap, model; double meta, modelStart, reserved, free; };
  // Duration and tokens take 48 each, so meta is 96, 48 or 0. The capsule adds 48 before the model
  // starts, and the model adds 70: 96 + 48 + 70 = 214. Without the model the width ends where it
  // would have started, at 144.
  const Case cases[] = {
      {true, true, true, true, 96, 144, 214, 214},
      {false, true, true, true, 48, 96, 166, 166},
      {true, true, false, true, 96, 96, 166, 166},
      {true, true, true, false, 96, 144, 144, 144},
      {false, false, true, false, 0, 48, 48, 96},
      {false, false, false, false, 0, 0, 0, 96},
  };
  for (const Case& c : cases) {
    MetricsColumns m{c.dur, c.tok, c.cap, c.model};
    EXPECT_EQ(m.metaColW(), c.meta);
    EXPECT_EQ(m.modelColStart(), c.modelStart);
    EXPECT_EQ(m.reservedWidth(), c.reserved);
    EXPECT_EQ(m.width(false), c.reserved);
    // The flag passed to width() sets a floor of 96: narrower sums such as 48 and 0 are raised to
    // it, wider ones stay as they are.
    EXPECT_EQ(m.width(true), c.free);
  }
}

TEST(MetricsColumnsTest, ColumnsHoldUnlessLongerTextPushesThem) {
  MetricsColumns all;
  struct Case { MetricsColumns m; double meta, pct; double pctX, modelX; };
  // Each part starts at its fixed column or 6 points after the part before it, whichever is
  // further right. With meta 110 the capsule moves to 110 + 6 = 116 and the chip to 116 + 30 + 6 =
  // 152. In the last case a gap for the empty capsule would have put the chip at 102 instead of
  // 96.
  const Case cases[] = {
      {all, 80, 30, 96, 144},
      {all, 0, 0, 96, 144},
      {all, 110, 30, 116, 152},  // a long text pushes both
      {all, 80, 48, 96, 150},    // a wide capsule pushes the chip
      {{false, true, true, true}, 30, 30, 48, 96},
      {{true, true, false, true}, 80, 0, 96, 96},  // an empty capsule claims no gap
  };
  for (const Case& c : cases) {
    MetricsColumns::Placement p = c.m.place(c.meta, c.pct);
    EXPECT_EQ(p.pctX, c.pctX) << c.meta << "/" << c.pct;
    EXPECT_EQ(p.modelX, c.modelX) << c.meta << "/" << c.pct;
  }
}

TEST(MetricsColumnsTest, ShortOfRoomTheChipsGiveWayNeverTheText) {
  MetricsColumns all;
  struct Case {
    const char* what;
    double meta, pct, model, room;
    double pctX, modelX;
    bool showPct, showModel;
  };
  // Natural places with meta 80, pct 30, model 40: capsule at 96, chip at 144 to 184.
  const Case cases[] = {
      {"room enough: fixed columns", 80, 30, 40, 214, 96, 144, true, true},
      {"exactly enough", 80, 30, 40, 184, 96, 144, true, true},
      {"the chip slides toward the capsule", 80, 30, 40, 175, 96, 135, true, true},
      {"the chip meets the capsule's gap", 80, 30, 40, 172, 96, 132, true, true},
      {"then both slide toward the text", 80, 30, 40, 166, 90, 126, true, true},
      {"packed against the text", 80, 30, 40, 162, 86, 122, true, true},
      {"one point short: the chip goes", 80, 30, 40, 161, 86, 122, true, false},
      {"the capsule alone fits", 80, 30, 40, 116, 86, 122, true, false},
      {"nothing but the text", 80, 30, 40, 100, 86, 122, false, false},
      {"the text wider than the room is left to the view", 120, 30, 40, 100, 126, 162, false, false},
      {"no capsule: the chip slides toward the text", 80, 0, 40, 130, 96, 90, true, true},
      {"no chip: the capsule slides", 80, 30, 0, 120, 90, 144, true, true},
      {"a long text already pushed them", 110, 30, 40, 170, 116, 122, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MetricsColumns::Placement p = all.fit(c.meta, c.pct, c.model, c.room);
    // The capsule's place is checked even when it is hidden: fit still reports the packed
    // position, 86 for a text of 80.
    EXPECT_DOUBLE_EQ(p.pctX, c.pctX);
    // The chip's place matters only while it shows, so the modelX listed for a dropped chip isn't
    // compared.
    if (c.showModel) {
      EXPECT_DOUBLE_EQ(p.modelX, c.modelX);
    }
    EXPECT_EQ(p.showPct, c.showPct);
    EXPECT_EQ(p.showModel, c.showModel);
    // Whatever is shown must end within the room. Only the text may run past it, since fit never
    // shortens it, hence the larger of the two.
    EXPECT_LE(MetricsColumns::end(p, c.meta, c.pct, c.model), std::max(c.room, c.meta));
  }
}

TEST(QuotaSwitcherTest, CollapseAndVisibility) {
  using V = QuotaSwitcher::Visibility;
  // In V the first two flags hide the session and the week; the third is true just in the
  // collapsed rows.
  struct Case { bool compact, session, week; double band; std::optional<V> expect; bool collapsed; };
  // Fitting widths: pill 100, session 120, week 110. Wide enough: lead + 127 + 110.
  const Case cases[] = {
      {false, true, true, 349, V{false, false, false}, false},
      {false, true, true, 348.9, V{false, true, true}, true},
      {true, true, true, 267, V{false, false, false}, false},
      {true, true, true, 266, V{false, true, true}, true},
      {false, true, false, 10, V{false, true, false}, false},  // one known: never collapsed
      {false, false, true, 10, V{true, false, false}, false},
      {false, false, false, 400, V{true, true, false}, false},
      {false, true, true, 0, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // A new switcher per case, as collapse and the shown week are kept between layouts.
    QuotaSwitcher q(c.compact);
    q.setAvailable(c.session, c.week);
    EXPECT_EQ(q.layout({c.band, 100, 120, 110}), c.expect) << c.band;
    EXPECT_EQ(q.collapsed(), c.collapsed) << c.band;
  }
}

TEST(QuotaSwitcherTest, SwapFlipsIgnoresClicksWhileRunningAndResetsWhenWide) {
  QuotaSwitcher q(false);
  q.setAvailable(true, true);
  // The first number is the band. 200 is below the 349 needed for both, and 600 is well above it.
  const QuotaSwitcher::Widths narrow{200, 100, 120, 110}, wide{600, 100, 120, 110};
  // A swap needs a collapsed band, and collapse is decided in layout, so without a layout call
  // there is nothing to swap.
  EXPECT_FALSE(q.beginSwap());  // not collapsed yet
  q.layout(narrow);
  auto s = q.beginSwap();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->outgoing, QuotaSwitcher::Cap::session);
  EXPECT_EQ(s->incoming, QuotaSwitcher::Cap::week);
  // The shown side flips when the swap begins, not when it ends.
  EXPECT_TRUE(q.showingWeek());
  EXPECT_FALSE(q.beginSwap());          // a click during the swap is ignored
  EXPECT_FALSE(q.layout(wide));         // a layout during the swap changes no visibility
  EXPECT_FALSE(q.collapsed());          // … but settles the collapse
  // Collapses the band again while the swap is still running. The week stays chosen, as the layout
  // after endSwap shows, so the wide layout in between didn't reset it.
  q.layout(narrow);
  // Until this call the switcher counts as swapping: it refuses new swaps and layout returns no
  // visibility.
  q.endSwap();
  EXPECT_EQ(q.layout(narrow), (QuotaSwitcher::Visibility{true, false, true}));
  s = q.beginSwap();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->outgoing, QuotaSwitcher::Cap::week);
  q.endSwap();
  EXPECT_FALSE(q.showingWeek());
  // Brings the week back to the front, so that the reset by the wide layout below has something to
  // undo.
  q.beginSwap();
  q.endSwap();
  EXPECT_TRUE(q.showingWeek());
  // With no swap running, a wide layout shows both and forgets the choice: the next collapse
  // starts from the session again.
  EXPECT_EQ(q.layout(wide), (QuotaSwitcher::Visibility{false, false, false}));
  EXPECT_FALSE(q.showingWeek());
}

using HeaderCountsTest = test::WidgetFixture;

TEST_F(HeaderCountsTest, BucketsInDisplayOrder) {
  std::vector<SessionRow> rows;
  // Nine rows go into five buckets. Checking and seen get none of their own but are still counted:
  // 1 + 2 + 1 + 2 + 3 = 9.
  for (St s : {St::working, St::checking, St::needs, St::seen, St::idle, St::idle, St::done, St::paused, St::working}) {
    SessionRow r;
    r.status = s;
    rows.push_back(r);
  }
  // The jump priority sets the order of the first three buckets; working and idle follow although
  // they aren't listed.
  settings.setJumpPriority({St::paused, St::needs, St::done});
  StatusCounts expected{{St::paused, 1}, {St::needs, 2}, {St::done, 1}, {St::working, 2}, {St::idle, 3}};
  EXPECT_EQ(headerCounts(rows, settings), expected);
  // Keeps just the first row, which is working. Buckets without rows are left out instead of being
  // listed with 0.
  rows.resize(1);
  EXPECT_EQ(headerCounts(rows, settings), (StatusCounts{{St::working, 1}}));
  EXPECT_TRUE(headerCounts({}, settings).empty());
}

using TabStyleTest = test::WidgetFixture;

TEST_F(TabStyleTest, ColourPrecedence) {
  using TabStyle::Background;
  using TabStyle::Text;
  struct Case { bool on, warn, hover; Text text; Background bg; };
  // For the text, a warning beats selected and selected beats hover. The background ignores the
  // warning: selected gives the accent wash, otherwise hover gives the card fill.
  const Case cases[] = {
      {false, false, false, Text::secondary, Background::clear},
      {false, false, true, Text::label, Background::cardFill},
      {true, false, true, Text::accent, Background::accentWash},
      {true, true, false, Text::warning, Background::accentWash},
      {false, true, true, Text::warning, Background::cardFill},
  };
  for (const Case& c : cases) {
    TabStyle::State s{c.on, c.warn, c.hover};
    EXPECT_EQ(TabStyle::textRole(s), c.text);
    EXPECT_EQ(TabStyle::backgroundRole(s), c.bg);
  }
}

TEST_F(TabStyleTest, ColoursFollowUserAccentAndAppearance) {
  TabStyle::Colors on = TabStyle::colors({true, false, false}, settings);
  EXPECT_EQ(on.text.light, Color::rgb(0.27, 0.62, 1));
  EXPECT_EQ(on.background.light, Color::rgb(0.27, 0.62, 1, 0.14));
  settings.setUserColor(Color::rgb(1, 0, 0), St::working);
  // The colours are worked out from the settings at each call, so a new user colour shows in the
  // next result. A value taken earlier, like the first one here, doesn't change.
  on = TabStyle::colors({true, false, false}, settings);
  EXPECT_EQ(on.text.light, Color::rgb(1, 0, 0));
  TabStyle::Colors hover = TabStyle::colors({false, false, true}, settings);
  EXPECT_EQ(hover.background, settings.currentTheme().palette.cardFill);
  EXPECT_EQ(hover.text, colors::kLabel);
  EXPECT_EQ(TabStyle::colors({true, true, false}, settings).text, colors::kOrange);
}

// The name falls back in steps: the description if there is one, then the type, then the plain
// word "Agent". Without a type there is no tag.
TEST(AgentRowTextTest, NamesAndTags) {
  AgentInfo a;
  EXPECT_EQ(AgentRowText::name(a), "Agent");
  EXPECT_FALSE(AgentRowText::tag(a.type));
  a.type = "worker-explore";
  EXPECT_EQ(AgentRowText::name(a), "worker-explore");
  a.desc = "Scan the repo";
  EXPECT_EQ(AgentRowText::name(a), "Scan the repo");
  using A = AgentRowText::TagAccent;
  struct Case { const char* type; const char* text; A accent; };
  // A worker- or manager- prefix is cut off and sets the accent; what remains is the text, with
  // general-purpose shortened to general. The cut comes first, so worker-general-purpose gives
  // general too. A bare "manager-" still yields a tag, with empty text.
  const Case cases[] = {
      {"general-purpose", "general", A::neutral},
      {"worker-explore", "explore", A::worker},
      {"manager-plan", "plan", A::manager},
      {"worker-general-purpose", "general", A::worker},
      {"reviewer", "reviewer", A::neutral},
      {"manager-", "", A::manager},
  };
  for (const Case& c : cases) {
    auto t = AgentRowText::tag(c.type);
    // Stops here if there is no tag, since the next two lines dereference it.
    ASSERT_TRUE(t) << c.type;
    EXPECT_EQ(t->text, c.text) << c.type;
    EXPECT_EQ(t->accent, c.accent) << c.type;
  }
}

TEST(AgentRowTextTest, WorkTimeModelAndStep) {
  AgentInfo a;
  const double now = 1000;
  EXPECT_EQ(AgentRowText::workSeconds(a, now), 0);  // no start
  a.start = 900;
  EXPECT_EQ(AgentRowText::workSeconds(a, now), 100);  // running: to now
  a.end = 950.7;
  // Whole seconds, cut and not rounded: 950.7 - 900 = 50.7 gives 50.
  EXPECT_EQ(AgentRowText::workSeconds(a, now), 50);  // finished: to its end
  a.end = 900.5;
  EXPECT_EQ(AgentRowText::workSeconds(a, now), 0);  // under a second
  a.end = std::nan("");
  // A NaN end must be caught, since otherwise it would carry through the subtraction; it counts as
  // no time.
  EXPECT_EQ(AgentRowText::workSeconds(a, now), 0);

  // The second argument is the fallback used while the agent names no model of its own.
  EXPECT_EQ(AgentRowText::model(a, "Opus"), "Opus");
  a.model = "sONNET 4.5";
  // The first letter of a word is raised and the others are lowered. The next check shows that a
  // hyphen starts a new word as well.
  EXPECT_EQ(AgentRowText::model(a, "Opus"), "Sonnet 4.5");
  EXPECT_EQ(AgentRowText::capitalized("claude-haiku x"), "Claude-Haiku X");

  AgentInfo running;
  running.step = "Reading files";
  EXPECT_EQ(AgentRowText::stepLine(running, true, Lang::en),
            (AgentRowText::StepLine{"▸ Reading files", St::working}));
  running.step.clear();
  // With no step to report the line is empty, without a lone arrow.
  EXPECT_EQ(AgentRowText::stepLine(running, true, Lang::en).text, "");
  // An agent counts as done once it has an end and as working until then. Both the status and the
  // step line go by that, so no step text is needed here.
  AgentInfo done;
  done.end = 5;
  EXPECT_EQ(AgentRowText::stepLine(done, true, Lang::zh), (AgentRowText::StepLine{"✓ 已返回", St::done}));
  // With the flag off, a finished agent gets no line.
  EXPECT_EQ(AgentRowText::stepLine(done, false, Lang::en).text, "");
  EXPECT_EQ(AgentRowText::status(done), St::done);
  EXPECT_EQ(AgentRowText::status(running), St::working);
}

TEST(AgentRowTextTest, AnAgentsModelGoesByTheNameItsSessionAndStatsGiveIt) {
  // One model, one name: the agent row, the session row and the Stats tab.
  const TextPicker en = englishTexts();
  // The ids cover dated and undated forms, a bracketed suffix, the family after the version, a
  // bare family and an unknown family. The three functions are compared with each other and not
  // with fixed texts, so a naming rule changed in just one place fails here.
  for (const char* id : {"claude-sonnet-4-5", "claude-sonnet-4-5-20250929", "claude-opus-4-1-20250805",
                         "claude-haiku-4-5[1m]", "claude-3-5-sonnet-20241022", "sonnet", "claude-neptune-1"}) {
    SCOPED_TRACE(id);
    AgentInfo agent;
    agent.model = id;
    // The fallback is a different model, so a result taken from the session instead of the agent
    // would be noticed.
    const std::string name = AgentRowText::model(agent, "Opus 4.6");
    EXPECT_EQ(name, modelLabel(id));
    EXPECT_EQ(name, Pricing::displayName(id, en));
  }
  AgentInfo agent;
  agent.model = "claude-sonnet-4-5";
  EXPECT_EQ(AgentRowText::model(agent, ""), "Sonnet 4.5");
  // A name no family is known by keeps its own words.
  agent.model = "inherit";
  // "inherit" gets no special meaning: it is capitalised like any other word and doesn't give way
  // to the session's "Opus 4.6".
  EXPECT_EQ(AgentRowText::model(agent, "Opus 4.6"), "Inherit");
}

}  // namespace
}  // namespace gp
