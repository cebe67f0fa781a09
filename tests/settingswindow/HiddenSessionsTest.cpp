// The hidden projects area: one card per hidden folder in path order under
// a counting header, "Restore All" from two folders on, and restores that
// write the hidden set and rebuild at once.
#include "app/settingswindow/HiddenFolderCard.h"
#include "app/settingswindow/HiddenSessionsCard.h"
#include "app/widgets/LogoBadge.h"
#include "platform/ui/Button.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

// Fills the hidden set in the settings, opens a pane on it and checks the folder cards, the header
// and the slot's height, then clicks restores and checks that the set and the area agree. The pane
// is built with a fixed home folder, so the shortened paths do not depend on the machine. Tests
// use openWithHome() in place of the fixture's open(), after storing the set they want shown.
class HiddenSessions : public SettingsFixture {
 protected:
  HiddenSessionsCard& area() const {
    return static_cast<HiddenSessionsCard&>(*pane->slot(SettingsSlot::hiddenSessions).card());
  }
  HiddenFolderCard& folder(std::size_t i) const { return static_cast<HiddenFolderCard&>(area().folderCard(i)); }
  double slotHeight() const { return pane->slot(SettingsSlot::hiddenSessions).frame().size.height; }
  std::vector<std::string> hidden() const {
    const auto set = settings.hiddenCwds();
    return {set.begin(), set.end()};
  }
  SettingsPaneServices services() {
    SettingsPaneServices s = SettingsFixture::services();
    s.home = "/home/ada";
    return s;
  }
  void openWithHome() {
    pane = std::make_shared<SettingsPane>(ctx, services());
    window = std::make_unique<Window>(app, Rect::make(100, 50, 560, 700), windowstyle::kBorderless);
    window->setContentView(pane);
    window->makeKeyAndOrderFront();
    pane->paneDidAppear();
    settle();
    // Cleared last, so notes holds only what is posted after the pane has been set up.
    notes.clear();
  }
};

TEST_F(HiddenSessions, WhatShowsForTheHiddenSet) {
  struct Case {
    const char* name;
    std::set<std::string> hidden;
    std::vector<std::string> shown;
    const char* header;
    bool restoreAll;
    double height;
  };
  // The height is 20 for the header, 62 for each card and 12 more: 94 for one folder and 218 for
  // three. An empty set takes no room at all. "Claude App" sorts last because "/" comes before
  // letters in byte order.
  const std::vector<Case> cases{
      {"nothing hidden", {}, {}, nullptr, false, 0},
      {"one folder", {"/home/ada/proj"}, {"/home/ada/proj"}, "Hidden · 1", false, 20 + 62 + 12},
      {"sorted by path", {"/srv/b", "/home/ada/a", "Claude App"}, {"/home/ada/a", "/srv/b", "Claude App"}, "Hidden · 3",
       true, 20 + 3 * 62 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.setHiddenCwds(c.hidden);
    openWithHome();
    EXPECT_EQ(area().folders(), c.shown);
    EXPECT_EQ(area().isHidden(), c.shown.empty());
    // The header is null when nothing is hidden, and both sides then compare as empty text.
    EXPECT_EQ(area().header() ? area().header()->text() : "", c.header ? c.header : "");
    EXPECT_EQ(area().restoreAll() != nullptr, c.restoreAll);
    EXPECT_DOUBLE_EQ(slotHeight(), c.height);
    window->close();
    window.reset();
  }
}

TEST_F(HiddenSessions, AFolderCardNamesItsFolder) {
  settings.setHiddenCwds({"/home/ada/work/glim", "Claude App", "/opt/x"});
  openWithHome();
  struct Row {
    std::size_t index;
    BadgeMode::Kind badge;
    const char* name;
    const char* path;
  };
  // The indexes follow the sorted set, not the order it was written in above. A path is named by
  // its last component and shown with "~" for the home folder; an entry that is not a path keeps
  // its name and gets the desktop badge.
  for (const Row& r : std::vector<Row>{{0, BadgeMode::Kind::vscode, "glim", "~/work/glim"},
                                       {1, BadgeMode::Kind::vscode, "x", "/opt/x"},
                                       {2, BadgeMode::Kind::desktop, "Claude App", "Claude Desktop"}}) {
    SCOPED_TRACE(r.name);
    // The badge mode is optional and must be present before its kind is read.
    ASSERT_TRUE(folder(r.index).badge().mode());
    EXPECT_EQ(folder(r.index).badge().mode()->kind, r.badge);
    EXPECT_EQ(folder(r.index).name().text(), r.name);
    EXPECT_EQ(folder(r.index).path().text(), r.path);
  }
}

TEST_F(HiddenSessions, RestoresWriteTheSetAndRebuild) {
  settings.setHiddenCwds({"/a", "/b", "/c"});
  openWithHome();
  // Index 1 is "/b", the middle card, so a restore that took the wrong entry would show in the
  // remaining set.
  click(folder(1).restore());
  EXPECT_EQ(hidden(), (std::vector<std::string>{"/a", "/c"}));
  EXPECT_EQ(area().folders(), hidden());
  EXPECT_EQ(notes, std::vector<std::string>{"AppSettingsDidChange"});

  // Hiding elsewhere while the tab is shown adds the card at once.
  settings.setHiddenCwds({"/a", "/c", "/d"});
  settle();
  EXPECT_EQ(area().folders(), (std::vector<std::string>{"/a", "/c", "/d"}));
  EXPECT_DOUBLE_EQ(slotHeight(), 20 + 3 * 62 + 12);

  // Restores three folders with one click; the area then hides and its slot falls to zero height.
  click(*area().restoreAll());
  EXPECT_TRUE(hidden().empty());
  EXPECT_TRUE(area().isHidden());
  EXPECT_DOUBLE_EQ(slotHeight(), 0);
}

}  // namespace
}  // namespace gp::test
