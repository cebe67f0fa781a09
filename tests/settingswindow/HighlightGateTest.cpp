// With highlights off, the four blocks the master switch leads (the
// always-on row, the terminal-click row, the caption and ring-style cards)
// are drawn at 40 % and nothing in them responds; the rows after them stay
// live. Turning highlights on restores them all.
#include "platform/ui/Switch.h"
#include "tests/settingswindow/CountingCard.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

class HighlightGate : public SettingsFixture {
 protected:
  // The pane with a card in each gated slot.
  void openWithCards() {
    open({560, 700});
    pane->fillSlot(SettingsSlot::caption, caption);
    pane->fillSlot(SettingsSlot::ringStyles, styles);
    settle();
  }
  std::shared_ptr<CountingCard> caption = std::make_shared<CountingCard>();
  std::shared_ptr<CountingCard> styles = std::make_shared<CountingCard>();
};

TEST_F(HighlightGate, OffDimsTheFourBlocksAndNothingInThemResponds) {
  settings.setHighlightsEnabled(false);
  openWithCards();
  const auto& gated = pane->highlightSubordinates();
  ASSERT_EQ(gated.size(), 4u);
  EXPECT_EQ(gated[0]->identifier(), "ringAlwaysOn");
  EXPECT_EQ(gated[1]->identifier(), "ringOnFocusClick");
  EXPECT_EQ(gated[2].get(), &pane->slot(SettingsSlot::caption));
  EXPECT_EQ(gated[3].get(), &pane->slot(SettingsSlot::ringStyles));
  for (const auto& block : gated) {
    EXPECT_DOUBLE_EQ(block->alpha(), 0.4) << block->identifier();
    EXPECT_DOUBLE_EQ(block->layer()->opacity, 0.4);
  }

  click(row("ringAlwaysOn").control<Switch>());
  click(row("ringOnFocusClick").control<Switch>());
  click(caption->control());
  click(styles->control());
  EXPECT_EQ(stored("ringAlwaysOn"), "");
  EXPECT_EQ(stored("ringOnFocusClick"), "");
  EXPECT_EQ(caption->switched + styles->switched, 0);
  EXPECT_FALSE(row("ringAlwaysOn").control<Switch>().isEnabled());
  EXPECT_FALSE(caption->control().isEnabled());

  // The rows below the cards and the master switch itself stay live.
  for (const char* id : {"highlightsEnabled", "autoJumpNextNeeds", "idleAutoJump", "notifHighlightEnabled"}) {
    EXPECT_DOUBLE_EQ(row(id).alpha(), 1.0) << id;
  }
  click(row("autoJumpNextNeeds").control<Switch>());
  EXPECT_EQ(stored("autoJumpNextNeeds"), "false");
}

TEST_F(HighlightGate, TheMasterSwitchRestoresAndDimsAgain) {
  settings.setHighlightsEnabled(false);
  openWithCards();
  click(row("highlightsEnabled").control<Switch>());
  EXPECT_EQ(stored("highlightsEnabled"), "true");
  for (const auto& block : pane->highlightSubordinates()) EXPECT_DOUBLE_EQ(block->alpha(), 1.0);
  EXPECT_EQ(caption->highlights, std::vector<bool>{true});
  click(row("ringAlwaysOn").control<Switch>());
  click(caption->control());
  EXPECT_EQ(stored("ringAlwaysOn"), "true");
  EXPECT_EQ(caption->switched, 1);

  click(row("highlightsEnabled").control<Switch>());
  EXPECT_EQ(stored("highlightsEnabled"), "false");
  EXPECT_EQ(styles->highlights, (std::vector<bool>{true, false}));
  for (const auto& block : pane->highlightSubordinates()) EXPECT_DOUBLE_EQ(block->alpha(), 0.4);
  click(row("ringAlwaysOn").control<Switch>());
  EXPECT_EQ(stored("ringAlwaysOn"), "true");

  // A card put in later follows the switch as it stands.
  auto late = std::make_shared<CountingCard>();
  pane->fillSlot(SettingsSlot::caption, late);
  settle();
  EXPECT_FALSE(late->control().isEnabled());
}

}  // namespace
}  // namespace gp::test
