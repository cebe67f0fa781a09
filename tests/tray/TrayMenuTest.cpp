// A menu as a tray's host reads it: numbered depth first, labels with their
// mnemonic marks escaped, states as the menu would show them, and a host's
// choice reaching only entries it could choose.
#include <gtest/gtest.h>

#include "platform/ui/Menu.h"
#include "platform/tray/TrayMenu.h"

namespace gp {
namespace {

TEST(TrayMenuTest, EntriesAreNumberedDepthFirstWithTheStatesTheMenuShows) {
  std::vector<std::string> chosen;
  auto menu = std::make_shared<Menu>();
  menu->addItem("Open_Logs", [&](MenuItem&) { chosen.push_back("logs"); });
  menu->addItem(MenuItem::separator());
  auto more = std::make_shared<Menu>();
  more->addItem("Inner", [&](MenuItem&) { chosen.push_back("inner"); });
  MenuItem& sub = menu->addItem("More", nullptr);
  sub.setSubmenu(more);
  menu->addItem("Nothing to do", nullptr);  // no action: shown disabled
  MenuItem& hidden = menu->addItem("Hidden", [&](MenuItem&) { chosen.push_back("hidden"); });
  hidden.setHidden(true);
  MenuItem& off = menu->addItem("Off", [&](MenuItem&) { chosen.push_back("off"); });
  off.setEnabled(false);
  menu->addItem("Quit Glimmerpod", [&](MenuItem&) { chosen.push_back("quit"); });

  TrayMenu tray(menu);
  struct Row {
    int id, parent;
    std::string label;
    bool separator, enabled, visible;
  };
  const std::vector<Row> expected = {
      {1, 0, "Open__Logs", false, true, true}, {2, 0, "", true, true, true},
      {3, 0, "More", false, true, true},       {4, 3, "Inner", false, true, true},
      {5, 0, "Nothing to do", false, false, true}, {6, 0, "Hidden", false, false, false},
      {7, 0, "Off", false, false, true},       {8, 0, "Quit Glimmerpod", false, true, true},
  };
  ASSERT_EQ(tray.entries().size(), expected.size() + 1);
  EXPECT_EQ(tray.entries()[0].children, (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
  EXPECT_EQ(tray.entries()[3].children, (std::vector<int>{4}));
  for (const Row& r : expected) {
    const TrayMenuEntry* e = tray.entry(r.id);
    ASSERT_NE(e, nullptr) << r.id;
    EXPECT_EQ(e->parent, r.parent) << r.id;
    EXPECT_EQ(e->label, r.label) << r.id;
    EXPECT_EQ(e->separator, r.separator) << r.id;
    EXPECT_EQ(e->enabled, r.enabled) << r.id;
    EXPECT_EQ(e->visible, r.visible) << r.id;
  }

  // Only what the menu would let the user choose runs.
  struct Choice {
    int id;
    bool runs;
  } choices[] = {{8, true}, {4, true}, {1, true}, {0, false}, {2, false}, {3, false},
                 {5, false}, {6, false}, {7, false}, {9, false}, {-1, false}};
  for (const Choice& c : choices) EXPECT_EQ(tray.choose(c.id), c.runs) << c.id;
  EXPECT_EQ(chosen, (std::vector<std::string>{"quit", "inner", "logs"}));
}

TEST(TrayMenuTest, TheSameMenuBuiltAgainLooksTheSameAndAnotherWordDoesNot) {
  auto build = [](const std::string& quit) {
    auto menu = std::make_shared<Menu>();
    menu->addItem(quit, [](MenuItem&) {});
    return menu;
  };
  TrayMenu a(build("Quit Glimmerpod")), b(build("Quit Glimmerpod")), c(build("退出 Glimmerpod"));
  EXPECT_TRUE(a.sameLook(b));
  EXPECT_FALSE(a.sameLook(c));
  // No menu at all: an empty root a host can still lay out.
  TrayMenu none;
  ASSERT_EQ(none.entries().size(), 1u);
  EXPECT_TRUE(none.entries()[0].children.empty());
  EXPECT_FALSE(none.choose(0));
}

}  // namespace
}  // namespace gp
