// The caption card: a style pick stores the style, folds or unfolds the card
// and restarts the ring preview; a duration pick and the switch store their
// settings only; with highlights off nothing in it responds.
#include "app/settingswindow/CaptionCard.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

using Style = AppSettings::CaptionStyle;
using Duration = AppSettings::CaptionDuration;

// Drives the caption card in an opened settings pane by clicking its cells, then compares the
// stored settings, the selected cells, the folded height and the number of preview replays. Cells
// are found by using the enum value as an index, so each bar must keep its cells in enum order.
// The replay counter hangs on the card's onStylePicked hook, which can be set only once the pane
// has built the card.
class Caption : public SettingsFixture {
 protected:
  CaptionCard& card() const { return static_cast<CaptionCard&>(*pane->slot(SettingsSlot::caption).card()); }
  SegCell& styleCell(Style st) const { return *card().styleBar().cells().at(static_cast<std::size_t>(st)); }
  SegCell& durationCell(Duration d) const { return *card().durationBar().cells().at(static_cast<std::size_t>(d)); }
  std::vector<bool> selected(const SegBar& bar) const {
    std::vector<bool> out;
    for (const auto& c : bar.cells()) out.push_back(c->isSelected());
    return out;
  }
  void openCounting() {
    open();
    card().onStylePicked = [this] { ++replays; };
  }
  int replays = 0;
};

TEST_F(Caption, PicksStoreTheSettingAndShowIt) {
  openCounting();
  EXPECT_EQ(styleCell(Style::titlebar).label().text(), "Title bar");
  EXPECT_EQ(durationCell(Duration::forever).label().text(), "Always");
  EXPECT_DOUBLE_EQ(card().frame().size.height, 236);  // outline + dot by default

  struct Case {
    const char* action;
    std::function<void()> act;
    Style style;
    Duration duration;
    double height;
    bool bodyShown;
    int replays;
  };
  // Read before any click, so the rows ahead of the first duration pick can expect the duration to
  // be unchanged.
  const Duration d0 = settings.captionDuration();
  // The rows run in order on one card and build on each other: style and duration carry over, and
  // replays is a running total. It reaches 3 because three of the five rows pick a style. Moving a
  // row changes what the later ones must expect.
  const std::vector<Case> cases{
      {"Off folds the card", [&] { click(styleCell(Style::hidden)); }, Style::hidden, d0, 120, false, 1},
      {"segmented unfolds it", [&] { click(styleCell(Style::segmented)); }, Style::segmented, d0, 236, true, 2},
      {"a duration does not replay", [&] { click(durationCell(Duration::s30)); }, Style::segmented, Duration::s30, 236,
       true, 2},
      {"title bar", [&] { click(styleCell(Style::titlebar)); }, Style::titlebar, Duration::s30, 236, true, 3},
      {"always", [&] { click(durationCell(Duration::forever)); }, Style::titlebar, Duration::forever, 236, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    c.act();
    EXPECT_EQ(settings.captionStyle(), c.style);
    EXPECT_EQ(settings.captionDuration(), c.duration);
    // The store is read back as JSON text, so the raw value is expected inside quotes.
    EXPECT_EQ(stored("captionStyle"), "\"" + std::string(prefs::rawValue(c.style)) + "\"");
    EXPECT_DOUBLE_EQ(card().frame().size.height, c.height);
    for (const auto& v : card().revealBody()) EXPECT_EQ(!v->isHidden(), c.bodyShown);
    // Each bar has five cells, and comparing the whole list proves that the picked cell is
    // selected and the other four are not.
    std::vector<bool> styles(5, false), durations(5, false);
    styles[static_cast<std::size_t>(c.style)] = true;
    durations[static_cast<std::size_t>(c.duration)] = true;
    EXPECT_EQ(selected(card().styleBar()), styles);
    EXPECT_EQ(selected(card().durationBar()), durations);
    EXPECT_EQ(replays, c.replays);
  }

  const bool was = settings.captionOnFocusClick();
  click(card().clickSwitch());
  EXPECT_EQ(settings.captionOnFocusClick(), !was);
}

// The cells share the bar equally where every title fits its share; in a
// narrower bar a title that needs more takes it from the others, and in the
// narrowest window the titles wrap between words and the bar grows.
TEST_F(Caption, ABuiltCardShowsTheStoredStyleAndItsCellsShareTheBar) {
  struct Case {
    double width;
    bool equal;
    double height;
  };
  // The style is Off in each round, so these are folded heights: 120, and 132 once wrapped titles
  // make the bar 12 taller.
  for (const Case& c : std::vector<Case>{{560, true, 120}, {420, false, 120}, {384, false, 132}}) {
    SCOPED_TRACE(c.width);
    // Stored before open(), so the selection checked below comes from building the card and not
    // from a click.
    settings.setCaptionStyle(Style::hidden);
    settings.setCaptionDuration(Duration::s10);
    open({c.width, 700});
    EXPECT_DOUBLE_EQ(card().frame().size.height, c.height);
    EXPECT_TRUE(styleCell(Style::hidden).isSelected());
    EXPECT_TRUE(durationCell(Duration::s10).isSelected());
    const double w = styleCell(Style::hidden).frame().size.width;
    bool allEqual = true;
    for (const auto& cell : card().styleBar().cells()) {
      allEqual = allEqual && cell->frame().size.width == w;
      // The small allowance keeps rounding in the computed widths from failing a cell that sits
      // exactly at its least width.
      EXPECT_GE(cell->frame().size.width + 1e-9, cell->leastWidth()) << cell->label().text();
      EXPECT_LE(cell->frame().maxY(), card().styleBar().bounds().size.height - 3) << cell->label().text();
    }
    EXPECT_EQ(allEqual, c.equal);
    // The last cell ends 3 short of the bar's right edge, so the cells fill the bar up to its
    // inset at every width tried.
    EXPECT_DOUBLE_EQ(card().styleBar().cells().back()->frame().maxX(), card().styleBar().bounds().size.width - 3);
    window->close();
    window.reset();
  }
}

TEST_F(Caption, WithHighlightsOffItsCellsIgnoreClicks) {
  settings.setHighlightsEnabled(false);
  openCounting();
  const Style before = settings.captionStyle();
  click(styleCell(Style::segmented));
  click(durationCell(Duration::s5));
  EXPECT_EQ(settings.captionStyle(), before);
  // Empty text means the key was never written, which is stricter than finding the default value
  // there.
  EXPECT_EQ(stored("captionDuration"), "");
  EXPECT_EQ(replays, 0);
  EXPECT_FALSE(styleCell(Style::segmented).isEnabled());
}

}  // namespace
}  // namespace gp::test
