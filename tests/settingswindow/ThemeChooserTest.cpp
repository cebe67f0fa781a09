// The theme chooser: a card per built-in theme with the one in use marked,
// a pick that switches the theme on the next turn and brings the next pane
// back at the Theme section, and a palette line that names the status
// colours card's palette and follows its clicks.
#include "app/settings/Theme.h"
#include "app/settingswindow/StatusColorsCard.h"
#include "app/settingswindow/ScrollSpy.h"
#include "app/settingswindow/ThemeChooserCard.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

class ThemeChooser : public SettingsFixture {
 protected:
  ThemeChooserCard& chooser() const {
    return static_cast<ThemeChooserCard&>(*pane->slot(SettingsSlot::themeChooser).card());
  }
  ThemeChoiceCard& choice(std::size_t i) const { return *chooser().choices().at(i); }
  std::vector<bool> marked() const {
    std::vector<bool> out;
    for (const auto& c : chooser().choices()) out.push_back(c->isSelected() && !c->check().isHidden());
    return out;
  }
};

TEST_F(ThemeChooser, TheThemeInUseIsMarkedAndThePairSitsOnOneRow) {
  struct Case {
    const char* stored;
    std::vector<bool> marked;
  };
  for (const Case& c : std::vector<Case>{{nullptr, {true, false}}, {"clay", {false, true}}, {"nosuch", {true, false}}}) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) (void)defaults.set("themeID", std::string(c.stored));
    open();
    ASSERT_EQ(chooser().choices().size(), 2u);
    EXPECT_EQ(choice(0).name().text(), "Default");
    EXPECT_EQ(choice(1).themeID(), "clay");
    EXPECT_EQ(marked(), c.marked);
    EXPECT_DOUBLE_EQ(choice(0).frame().minY(), choice(1).frame().minY());
    EXPECT_LT(choice(0).frame().maxX(), choice(1).frame().minX());
    window->close();
    window.reset();
  }
}

// The subtitle is longer than the card is wide: it wraps inside the card,
// nothing of it cut, and the choices start below its last line.
TEST_F(ThemeChooser, TheSubtitleWrapsInsideTheCardAboveTheChoices) {
  open();
  const WrappingLabel& subtitle = chooser().subtitle();
  const Rect f = subtitle.frame();
  const double oneLine = subtitle.heightForWidth(1e6);
  EXPECT_GT(f.size.height, 1.5 * oneLine) << "the subtitle stayed on one line";
  EXPECT_DOUBLE_EQ(f.size.height, subtitle.heightForWidth(f.size.width));
  EXPECT_LE(f.maxX(), chooser().bounds().size.width - Theme::inset);
  EXPECT_GE(choice(0).frame().minY(), f.maxY());
  EXPECT_GE(chooser().frame().size.height, chooser().heightForWidth(chooser().frame().size.width));
}

TEST_F(ThemeChooser, APickSwitchesTheThemeOnTheNextTurnAndReturnsToTheThemeSection) {
  open();
  click(choice(0));  // the theme in use: only the way back is remembered
  settle();
  EXPECT_EQ(deepLink.section, 1);
  EXPECT_TRUE(notes.empty());

  deepLink.section.reset();
  click(choice(1));
  EXPECT_EQ(deepLink.section, 1);
  settle();
  EXPECT_EQ(settings.themeID(), "clay");
  EXPECT_EQ(notes, std::vector<std::string>{std::string(AppSettings::themeDidChange)});

  // The rebuilt pane opens at the Theme section with Clay marked.
  open();
  EXPECT_EQ(pill(), 1);
  EXPECT_EQ(marked(), (std::vector<bool>{false, true}));
}

TEST_F(ThemeChooser, ThePaletteLineFollowsTheStatusColoursCard) {
  open();
  StatusColorsCard& colours = pane->statusColorsCard();
  EXPECT_EQ(chooser().lineLabel().text(), "Status colors: Follow theme");
  click(*colours.paletteCards()[4]);
  EXPECT_EQ(chooser().lineLabel().text(), "Status colors: Neon");
  click(colours.customHeader());
  EXPECT_EQ(chooser().lineLabel().text(), "Status colors: Custom");

  click(chooser().changeButton());
  EXPECT_EQ(pill(), 2);
  EXPECT_EQ(pane->headerTop(2) - offset(), scrollspy::kJumpMargin);
}

}  // namespace
}  // namespace gp::test
