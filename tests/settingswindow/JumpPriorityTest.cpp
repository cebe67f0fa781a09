// The jump priority card: chips ranked left to right from the stored order,
// drags that reorder as a chip passes a neighbour's middle and store the
// whole order on release, and a reset to needs, paused, done.
#include "app/settingswindow/JumpPriorityCard.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

using S = SessionStatus;

class JumpPriority : public SettingsFixture {
 protected:
  JumpPriorityCard& card() const { return static_cast<JumpPriorityCard&>(*pane->slot(SettingsSlot::jumpPriority).card()); }
  JumpPriorityTrack& track() const { return card().track(); }
  // The chips left to right with their ranks.
  std::vector<std::string> shown() const {
    std::vector<std::pair<double, std::string>> chips;
    for (S st : AppSettings::jumpStatuses()) {
      const PriorityChip& c = track().chip(st);
      chips.emplace_back(c.frame().minX(), std::string(statusWord(st)) + c.rank().text());
    }
    std::sort(chips.begin(), chips.end());
    std::vector<std::string> out;
    for (auto& [x, s] : chips) out.push_back(s);
    return out;
  }
  Point inTrack(double x) const {
    const Rect r = track().convertRectTo(track().bounds(), nullptr);
    return window->convertPointToScreen({r.minX() + x, r.midY()});
  }
};

TEST_F(JumpPriority, DragsReorderAndStoreOnRelease) {
  open();
  reveal(card());
  EXPECT_EQ(shown(), (std::vector<std::string>{"needs#1", "paused#2", "done#3"}));
  EXPECT_EQ(card().track().chip(S::needs).name().text(), "Needs");

  struct Case {
    const char* action;
    S chip;
    double by;  // chip pitches to the right
    std::vector<std::string> order;
    std::string stored;
  };
  const std::vector<Case> cases{
      {"needs past paused's middle", S::needs, 1.3, {"paused#1", "needs#2", "done#3"}, R"(["paused","needs","done"])"},
      {"done to the far left, stopped at the end", S::done, -5, {"done#1", "paused#2", "needs#3"},
       R"(["done","paused","needs"])"},
      {"a press without movement still stores", S::paused, 0, {"done#1", "paused#2", "needs#3"},
       R"(["done","paused","needs"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    notes.clear();
    const Rect f = track().chip(c.chip).frame();
    const double by = c.by * (f.size.width + JumpPriorityTrack::kInterItem);
    presenter.mouseDown(inTrack(f.midX()));
    EXPECT_EQ(track().dragging(), &track().chip(c.chip));
    presenter.mouseDragged(inTrack(f.midX() + by / 2));
    presenter.mouseDragged(inTrack(f.midX() + by));
    // The dragged chip never leaves the track's padding.
    EXPECT_GE(track().chip(c.chip).frame().minX(), JumpPriorityTrack::kLeftPad);
    EXPECT_LE(track().chip(c.chip).frame().maxX(), track().bounds().size.width - JumpPriorityTrack::kLeftPad);
    presenter.mouseUp(inTrack(f.midX() + by));
    settle();
    EXPECT_EQ(track().dragging(), nullptr);
    EXPECT_EQ(shown(), c.order);
    EXPECT_EQ(stored("jumpPriority"), c.stored);
    EXPECT_EQ(notes, std::vector<std::string>{"AppSettingsDidChange"});
  }

  click(card().resetButton());
  EXPECT_EQ(shown(), (std::vector<std::string>{"needs#1", "paused#2", "done#3"}));
  EXPECT_EQ(stored("jumpPriority"), R"(["needs","paused","done"])");
}

TEST_F(JumpPriority, TheStoredOrderIsReadWhenBuiltAndNarrowTracksKeepTheMinimumWidth) {
  settings.setJumpPriority({S::done, S::needs, S::paused});
  open({240, 700});
  EXPECT_EQ(shown(), (std::vector<std::string>{"done#1", "needs#2", "paused#3"}));
  for (S st : AppSettings::jumpStatuses()) {
    EXPECT_GE(track().chip(st).frame().size.width, JumpPriorityTrack::kMinChipWidth);
  }
  // A press outside every chip starts nothing.
  presenter.mouseDown(inTrack(2));
  EXPECT_EQ(track().dragging(), nullptr);
  presenter.mouseUp(inTrack(2));
}

}  // namespace
}  // namespace gp::test
