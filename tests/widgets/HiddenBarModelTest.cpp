// The hidden-projects bar's states and its undo timer on virtual time.
#include <gtest/gtest.h>

#include "app/widgets/HiddenBarModel.h"
#include "platform/foundation/ManualScheduler.h"

namespace gp {
namespace {

// Runs the bar's model on a scheduler whose time moves only when a test advances it. `update`
// stores the count, and `showUndo` lays a timed offer over it; when the timer or a tap ends the
// offer, the bar falls back to the stored count, or hides if there is none. The callbacks feed
// counters, so the tests can tell a change of height from a mere change of text.
class HiddenBarModelTest : public ::testing::Test {
 protected:
  HiddenBarModelTest() {
    bar->onHeightChange = [this] { ++heightChanges; };
    bar->onRender = [this] { ++renders; };
  }
  std::string label() const { return bar->labelText(Lang::en); }

  // Declared before `bar`, whose initialiser takes it. Members are destroyed in reverse order, so
  // the scheduler also outlives the model.
  ManualScheduler loop;
  std::shared_ptr<HiddenBarModel> bar = std::make_shared<HiddenBarModel>(loop);
  int heightChanges = 0;
  int renders = 0;
};

TEST_F(HiddenBarModelTest, CountShowsAndHides) {
  bar->update(0);
  EXPECT_EQ(bar->mode(), HiddenBarModel::Mode::hidden);
  EXPECT_EQ(bar->height(), 0);
  // The bar starts hidden, so a zero count is no change and must not report one.
  EXPECT_EQ(heightChanges, 0);

  bar->update(3);
  EXPECT_EQ(label(), "3 hidden");
  EXPECT_EQ(bar->buttonTitle(Lang::en), "Restore");
  EXPECT_EQ(bar->labelText(Lang::zh), "3 个项目已隐藏");
  EXPECT_EQ(bar->height(), 30);
  EXPECT_EQ(heightChanges, 1);

  bar->update(2);  // stays visible
  EXPECT_EQ(heightChanges, 1);
  bar->update(0);
  EXPECT_EQ(bar->height(), 0);
  EXPECT_EQ(heightChanges, 2);
}

TEST_F(HiddenBarModelTest, UndoOfferLastsFiveSecondsThenTheCountReturns) {
  bar->update(3);
  // Forgets the report from the first appearance, so the final zero covers the offer and its end
  // alone.
  heightChanges = 0;
  bar->showUndo("web", "/src/web", false);
  EXPECT_EQ(label(), "Hidden \"web\"");
  EXPECT_EQ(bar->labelText(Lang::zh), "已隐藏「web」");
  EXPECT_EQ(bar->buttonTitle(Lang::en), "Undo");
  bar->update(4);  // changes nothing visible during the offer
  EXPECT_EQ(label(), "Hidden \"web\"");
  // The two steps land at 4.9 s and 5.1 s, on either side of the limit and clear of rounding at
  // exactly 5 s.
  loop.advance(4.9);
  EXPECT_EQ(bar->mode(), HiddenBarModel::Mode::undo);
  loop.advance(0.2);
  EXPECT_EQ(label(), "4 hidden");
  EXPECT_EQ(heightChanges, 0);  // visible throughout
}

TEST_F(HiddenBarModelTest, SecondHideRestartsTheOfferAndOnboardingAddsTheHint) {
  bar->showUndo("a", "/a", false);
  // An offer makes the bar visible even without a count.
  EXPECT_EQ(heightChanges, 1);
  loop.advance(3);
  bar->showUndo("b", "/b", true);
  EXPECT_EQ(label(), "Hidden \"b\" · Restore in Settings › Hidden");
  EXPECT_EQ(bar->labelText(Lang::zh), "已隐藏「b」 · 可在 设置 › 已隐藏 恢复");
  loop.advance(4.9);  // 7.9 s after the first: the second offer still runs
  EXPECT_EQ(bar->undoCwd(), "/b");
  // Now 5.1 s after the second offer, which has run out.
  loop.advance(0.2);
  EXPECT_EQ(bar->mode(), HiddenBarModel::Mode::hidden);  // no count: the bar goes
  EXPECT_EQ(heightChanges, 2);
  // The first offer's timer must be gone as well, not just the second's.
  EXPECT_EQ(loop.activeTimers(), 0u);
}

TEST_F(HiddenBarModelTest, TapUndoesOrOpensTheList) {
  bar->update(2);
  EXPECT_FALSE(bar->tap());  // no offer: the owner opens the hidden list
  bar->showUndo("web", "/src/web", false);
  std::optional<std::string> cwd = bar->tap();
  EXPECT_EQ(cwd, "/src/web");
  EXPECT_EQ(bar->mode(), HiddenBarModel::Mode::count);  // ended before the owner hears of it
  EXPECT_FALSE(bar->timerRunning());
  // Well past the offer's five seconds: a timer left behind by the tap would have fired by now.
  loop.advance(10);
  EXPECT_EQ(label(), "2 hidden");
}

TEST_F(HiddenBarModelTest, AModelHeldByValueEndsItsOwnOffer) {
  // No shared_ptr owns this model, so its timer cannot depend on shared ownership to find it.
  HiddenBarModel held(loop);
  held.update(2);
  held.showUndo("web", "/src/web", false);
  EXPECT_TRUE(held.timerRunning());
  loop.advance(HiddenBarModel::kUndoSeconds + 0.1);
  EXPECT_EQ(held.mode(), HiddenBarModel::Mode::count);
}

TEST_F(HiddenBarModelTest, TimerOfAGoneBarDoesNothing) {
  bar->showUndo("web", "/src/web", false);
  std::weak_ptr<HiddenBarModel> weak = bar;
  bar.reset();
  // Expiry shows that the pending timer holds no strong reference, which would keep a closed bar
  // alive.
  EXPECT_TRUE(weak.expired());
  loop.advance(6);  // nothing to call, nothing crashes
  EXPECT_EQ(loop.activeTimers(), 0u);
}

}  // namespace
}  // namespace gp
