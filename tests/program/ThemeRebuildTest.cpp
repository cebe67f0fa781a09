// A theme picked in the Settings tab, end to end as the program wires it:
// the pick switches the theme on the next turn, every window is built
// again (as the app core does on the theme notification), and the main
// window comes back on its Settings tab, at the Theme section, with the new
// theme marked.
#include <gtest/gtest.h>

#include "app/program/SettingsPaneWiring.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/settingswindow/ThemeChooserCard.h"
#include "platform/simulated/SimulatedServices.h"
#include "tests/shell/MainWindowFixture.h"

namespace gp::shelltest {
namespace {

class ThemeRebuild : public MainWindowFixture {
 protected:
  ThemeRebuild() : services(makeSimulatedServices(desktop, loop)) {
    // What the app core does when the theme changes.
    for (std::string_view name : {AppSettings::themeDidChange, AppSettings::languageDidChange})
      rebuilds.push_back(center.observe(std::string(name), [this](const Notification&) {
        shell->rebuildUIWholesale();
      }));
  }

  void makeShellWithSettings() {
    MainWindowPanes panes;
    panes.settings = makeSettingsPaneFactory(
        SettingsPaneWiring{ctx, app, services, defaults, deepLink, [] { return nullptr; }, {}, "/home/ada"});
    WindowRouting::Core core;
    core.rows = [this] { return rows; };
    core.usage = [this] { return usage; };
    shell = std::make_unique<AppShell>(AppShell::Parts{
        app, ctx, loop.wallClock(), model, accessibility, actions, dataDir(), core,
        [this, panes](ListModel&) -> std::unique_ptr<MainWindowPort> {
          auto m = std::make_unique<MainWindowController>(parts(panes));
          made.push_back(m.get());
          return m;
        },
        Calendar("UTC0")});
    shell->install();
    settle();
  }
  SettingsPane& settingsPane() const { return dynamic_cast<SettingsPane&>(routed().pane(MainTab::settings)); }
  ThemeChooserCard& chooser() const {
    return static_cast<ThemeChooserCard&>(*settingsPane().slot(SettingsSlot::themeChooser).card());
  }

  DesktopServices services;
  SettingsDeepLink deepLink;
  std::vector<ObserverToken> rebuilds;
};

TEST_F(ThemeRebuild, APickedThemeRebuildsTheWindowsAndKeepsTheSettingsTabOpen) {
  makeShellWithSettings();
  shell->showMainWindow(MainTab::settings);
  settle();
  const std::size_t windowsBefore = made.size();
  ASSERT_EQ(routed().currentTab(), MainTab::settings);
  ASSERT_EQ(chooser().choices().size(), 2u);
  EXPECT_TRUE(chooser().choices()[0]->isSelected());

  ThemeChoiceCard& clay = *chooser().choices()[1];
  settingsPane().scrollToSection(1);
  loop.advance(1);
  presenter.click(clay.convertRectToScreen(clay.bounds()).center());
  EXPECT_EQ(settings.themeID(), "default") << "never inside the chooser's own click";
  settle();

  EXPECT_EQ(settings.themeID(), "clay");
  ASSERT_EQ(made.size(), windowsBefore + 1) << "the main window was built again";
  EXPECT_TRUE(shell->isMainWindowShown());
  EXPECT_EQ(routed().currentTab(), MainTab::settings);
  EXPECT_TRUE(settingsPane().isShown());
  EXPECT_EQ(settingsPane().sectionBar().selected(), 1) << "back at the Theme section";
  EXPECT_FALSE(chooser().choices()[0]->isSelected());
  EXPECT_TRUE(chooser().choices()[1]->isSelected());
  EXPECT_FALSE(deepLink.section) << "the way back was used once";
}

TEST_F(ThemeRebuild, ALanguageSwitchRebuildsTheWindowsAndTheFirstSectionLightsAtTheTop) {
  makeShellWithSettings();
  shell->showMainWindow(MainTab::settings);
  settle();
  ASSERT_EQ(settingsPane().sectionBar().selected(), 0);
  // Switched there, and back: each rebuild opens the page at its top, under the first pill.
  for (AppSettings::Language language : {AppSettings::Language::zh, AppSettings::Language::en}) {
    SCOPED_TRACE(static_cast<int>(language));
    const std::size_t windowsBefore = made.size();
    settings.setLanguage(language);
    settle();
    ASSERT_EQ(made.size(), windowsBefore + 1) << "the main window was built again";
    ASSERT_EQ(routed().currentTab(), MainTab::settings);
    SettingsPane& pane = settingsPane();
    EXPECT_EQ(pane.scrollView().contentView().bounds().origin.y, 0);
    EXPECT_EQ(pane.sectionBar().selected(), 0);
    // And it follows the page as before.
    pane.scrollView().contentView().scrollToPoint({0, pane.headerTop(2) - 10});
    settle();
    EXPECT_EQ(pane.sectionBar().selected(), 2);
  }
}

}  // namespace
}  // namespace gp::shelltest
