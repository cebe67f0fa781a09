// The status colour card: which palette shows as in use, what each click
// stores, and how the Custom area folds (closed, chips, editing one status).
#include "platform/graphics/ColorHex.h"
#include "app/settingswindow/StatusColorsCard.h"
#include "platform/ui/ColorPanel.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

constexpr int kFollowTheme = 0;
constexpr int kPastel = 3;
constexpr int kNeon = 4;

const std::vector<std::string> kPastelColors{"#F48B94", "#7DB8F0", "#F0C674", "#CBA6F7", "#8FD6A8", "#A6ADC8"};

class StatusColors : public SettingsFixture {
 protected:
  StatusColorsCard& card() const { return pane->statusColorsCard(); }
  std::string color(const char* status) const { return stored(std::string("ringColor-") + status); }
  // The stored colours in status order ("" where none).
  std::vector<std::string> colors() const {
    std::vector<std::string> out;
    for (const char* st : {"needs", "working", "checking", "paused", "done", "idle"}) out.push_back(color(st));
    return out;
  }
  void setColors(const std::vector<std::string>& hex) {
    const auto& statuses = AppSettings::statusColorStatuses();
    for (std::size_t k = 0; k < statuses.size(); ++k) settings.setUserColor(colorFromHex(hex[k]), statuses[k]);
  }
  // Which "in use" marks show: the palettes' in order, then Custom's.
  std::vector<bool> marks() const {
    std::vector<bool> out;
    for (const auto& p : card().paletteCards()) out.push_back(!p->check().isHidden());
    out.push_back(!card().customCheck().isHidden());
    return out;
  }
  double customHeight() const { return card().customArea().frame().size.height; }
  ColorPanel& panel() { return app.sharedColorPanel(); }
};

TEST_F(StatusColors, TheStoredColoursDecideThePaletteInUseWhenBuilt) {
  struct Case {
    const char* name;
    std::vector<std::string> colors;  // empty: none stored
    std::optional<int> inUse;
  };
  const std::vector<Case> cases{
      {"no colours: follow theme, not the theme's own palette", {}, kFollowTheme},
      {"pastel in upper case", kPastelColors, kPastel},
      {"pastel with one colour changed", {"#F48B94", "#7DB8F0", "#F0C674", "#CBA6F7", "#8FD6A8", "#000000"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.setUserColors({});
    if (!c.colors.empty()) setColors(c.colors);
    open();
    EXPECT_EQ(card().selection(), c.inUse);
    std::vector<bool> expected(card().paletteCards().size() + 1, false);
    expected[c.inUse ? static_cast<std::size_t>(*c.inUse) : expected.size() - 1] = true;
    EXPECT_EQ(marks(), expected);
    window->close();
    window.reset();
  }
}

TEST_F(StatusColors, PaletteClicksStoreAllSixColoursOrNone) {
  open();
  ASSERT_EQ(card().paletteCards().size(), 6u);
  EXPECT_EQ(card().paletteCards()[kNeon]->name().text(), "Neon");

  click(*card().paletteCards()[kNeon]);
  EXPECT_EQ(colors(), (std::vector<std::string>{"\"#FF2D55\"", "\"#00B0FF\"", "\"#FFD400\"", "\"#E040FB\"",
                                                "\"#00E676\"", "\"#78909C\""}));
  EXPECT_EQ(card().selection(), kNeon);
  EXPECT_EQ(notes, std::vector<std::string>{"AppSettingsDidChange:statusColors"});
  // The chips and the Custom strip show the new colours.
  EXPECT_EQ(card().customStrip()[0]->layer()->backgroundColor, *colorFromHex("#ff2d55"));

  click(*card().paletteCards()[kFollowTheme]);
  EXPECT_EQ(colors(), std::vector<std::string>(6, ""));
  EXPECT_EQ(card().selection(), kFollowTheme);
  EXPECT_EQ(card().selectionName(), "Follow theme");
}

TEST_F(StatusColors, TheCustomAreaFoldsThroughItsThreeLooks) {
  open();
  const double closedCard = card().frame().size.height;
  EXPECT_DOUBLE_EQ(closedCard, 290);  // six palettes

  struct Step {
    const char* action;
    std::function<void()> act;
    bool chipsShown, editorShown;
    const char* chevron;
    double customHeight, cardHeight;
    std::optional<SessionStatus> editing;
  };
  const std::vector<Step> steps{
      {"open the header", [&] { click(card().customHeader()); }, true, false, "▾", 128, 372, std::nullopt},
      {"pick done", [&] { click(card().chip(SessionStatus::done)); }, true, true, "▾", 206, 450, SessionStatus::done},
      {"pick idle", [&] { click(card().chip(SessionStatus::idle)); }, true, true, "▾", 206, 450, SessionStatus::idle},
      {"idle again closes the editor", [&] { click(card().chip(SessionStatus::idle)); }, true, false, "▾", 128, 372,
       std::nullopt},
      {"the header closes the area", [&] { click(card().customHeader()); }, false, false, "▸", 46, 290, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    s.act();
    EXPECT_EQ(!card().chip(SessionStatus::needs).isHidden(), s.chipsShown);
    EXPECT_EQ(!card().editor().isHidden(), s.editorShown);
    EXPECT_EQ(card().chevron().text(), s.chevron);
    EXPECT_DOUBLE_EQ(customHeight(), s.customHeight);
    EXPECT_DOUBLE_EQ(card().frame().size.height, s.cardHeight);
    EXPECT_EQ(card().editingStatus(), s.editing);
  }
  // Opening the area marked Custom in use without writing a colour.
  EXPECT_EQ(card().selection(), std::nullopt);
  EXPECT_EQ(card().selectionName(), "Custom");
  EXPECT_EQ(colors(), std::vector<std::string>(6, ""));
}

TEST_F(StatusColors, PresetsPanelAndResetEditOneStatus) {
  open();
  click(card().customHeader());
  click(card().chip(SessionStatus::needs));
  EXPECT_EQ(card().editorTitle().text(), "Needs Attention · Presets");
  ASSERT_EQ(card().swatches().size(), 7u);  // six presets and the rainbow
  EXPECT_TRUE(card().swatches().back()->isRainbow());
  EXPECT_EQ(card().swatches().back()->toolTip(), "Custom…");

  // A preset is stored and the rebuilt editor rings it.
  click(*card().swatches()[2]);
  EXPECT_EQ(color("needs"), "\"#FF6B81\"");
  EXPECT_EQ(card().selection(), std::nullopt);
  std::vector<bool> ringed;
  for (const auto& sw : card().swatches()) ringed.push_back(sw->isSelected());
  EXPECT_EQ(ringed, (std::vector<bool>{false, false, true, false, false, false, false}));

  // The rainbow opens the shared panel on the status's colour; picks store.
  click(*card().swatches().back());
  EXPECT_TRUE(panel().isVisible());
  EXPECT_EQ(hexString(panel().color()), "#FF6B81");
  panel().userDidPick(Color::rgb(0, 0.5, 0), true);
  EXPECT_EQ(color("needs"), "\"#008000\"");

  // Another status differs too: resetting needs leaves Custom in use...
  settings.setUserColor(colorFromHex("#123456"), SessionStatus::done);
  click(card().resetButton());
  EXPECT_EQ(color("needs"), "");
  EXPECT_EQ(card().selection(), std::nullopt);
  // ...and resetting the last one that differed marks "Follow theme".
  click(card().chip(SessionStatus::done));
  click(card().resetButton());
  EXPECT_EQ(color("done"), "");
  EXPECT_EQ(card().selection(), kFollowTheme);

  // A palette click closes the editor and the panel.
  click(card().chip(SessionStatus::idle));
  click(*card().swatches().back());
  EXPECT_TRUE(panel().isVisible());
  click(*card().paletteCards()[kPastel]);
  EXPECT_FALSE(panel().isVisible());
  EXPECT_EQ(card().editingStatus(), std::nullopt);
  EXPECT_FALSE(card().customExpanded());
}

}  // namespace
}  // namespace gp::test
