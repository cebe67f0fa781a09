// The display cycle: one turn brings every host that asked up to date in the
// order constraints, layout, display, completions; completions arrive on the
// main loop by themselves; a turn never spins on a view that keeps marking
// itself; the application's windows share one cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/ManualScheduler.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

// Writes what happens to it into a shared log.
class LoggingView : public View {
 public:
  // The log is held by reference, so it must outlive the view; several views can share one log,
  // which then shows the order of steps across hosts.
  LoggingView(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void updateConstraints() override { log_.push_back(name_ + " constraints"); }
  void layout() override {
    View::layout();
    log_.push_back(name_ + " layout");
  }
  void updateLayer() override {
    log_.push_back(name_ + " display");
    if (remark) setNeedsDisplay();  // a faulty view that always wants more
  }
  // When set, each display marks the view again from inside updateLayer, while the turn is still
  // running.
  bool remark = false;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Fades "opacity" from 1 to 0 over the given seconds. That property name is separate from the key
// passed to addAnimation, which is what later lookups use.
BasicAnimation fade(double duration) {
  BasicAnimation a{"opacity"};
  a.from = 1.0;
  a.to = 0.0;
  a.duration = duration;
  return a;
}

class DisplayCycleTest : public ::testing::Test {
 protected:
  // Installing the root leaves the host with an update pending, so tests that count turns or read
  // the log first run the loop until idle.
  std::shared_ptr<LoggingView> rooted(ViewHost& host, const std::string& name) {
    auto v = std::make_shared<LoggingView>(log, name);
    v->setFrame(Rect::make(0, 0, 50, 50));
    host.setRootView(v);
    return v;
  }

  // Declared before the cycle, which is built on this loop and its clock and is destroyed before
  // it.
  ManualScheduler loop;
  DisplayCycle cycle{loop, &loop.mediaClock()};
  std::vector<std::string> log;
};

TEST_F(DisplayCycleTest, OneTurnUpdatesEveryHostInOrderThenDeliversCompletions) {
  ViewHost a({&loop, nullptr, &loop.mediaClock(), &cycle});
  ViewHost b({&loop, nullptr, &loop.mediaClock(), &cycle});
  auto va = rooted(a, "a");
  auto vb = rooted(b, "b");
  // Drains the updates caused by installing the roots, so that the log and turn count below cover
  // only the marks made here.
  loop.runUntilIdle();
  log.clear();
  const uint64_t turns = cycle.turns();

  Transactions& t = cycle.transactions();
  t.begin();
  t.setCompletion([&] { log.push_back("completion"); });
  t.addAnimation(va->layer(), fade(0.5), "fade");
  t.commit();
  va->setNeedsUpdateConstraints();
  va->setNeedsLayout();
  va->setNeedsDisplay();
  vb->setNeedsDisplay();
  loop.runUntilIdle();
  // Only the steps a view asked for run: b was marked for display alone. The completion is absent
  // because the clock has not moved through the 0.5 second fade.
  EXPECT_EQ(log, (std::vector<std::string>{"a constraints", "a layout", "a display", "b display"}));
  EXPECT_EQ(cycle.turns(), turns + 1);
  loop.advance(0.6);
  EXPECT_EQ(log.back(), "completion");
  // Four marks on two hosts took one turn; the completion, due once 0.6 passes 0.5, took the
  // second.
  EXPECT_EQ(cycle.turns(), turns + 2);
  EXPECT_FALSE(a.updatePending());
  EXPECT_FALSE(b.updatePending());
}

TEST_F(DisplayCycleTest, CompletionsArriveWhenDueWithoutAnyoneFlushing) {
  ViewHost host({&loop, nullptr, &loop.mediaClock()});  // a host on a loop makes its own cycle
  ASSERT_TRUE(host.displayCycle());
  auto v = rooted(host, "v");
  loop.runUntilIdle();
  int done = 0;
  Transactions& t = host.displayCycle()->transactions();
  t.begin();
  t.setCompletion([&] { ++done; });
  t.addAnimation(v->layer(), fade(0.3), "fade");
  t.commit();
  // 0.29 is just short of the 0.3 duration; the further 0.02 brings the clock to 0.31, just past
  // it.
  loop.advance(0.29);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(v->layer()->animation("fade"));
  loop.advance(0.02);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(v->layer()->animation("fade"));  // removed on completion
  // Endless animations keep nobody awake.
  BasicAnimation forever = fade(1);
  forever.repeatCount = kRepeatForever;
  t.addAnimation(v->layer(), forever, "loop");
  loop.runUntilIdle();
  EXPECT_FALSE(loop.nextDue());
}

TEST_F(DisplayCycleTest, ATurnDoesNotSpinOnAViewThatKeepsMarkingItself) {
  ViewHost host({&loop, nullptr, &loop.mediaClock(), &cycle});
  auto v = rooted(host, "v");
  v->remark = true;
  // Turns are run by hand so that the display count can be checked after each one.
  cycle.runTurn();
  const auto displays = [&] { return std::count(log.begin(), log.end(), "v display"); };
  EXPECT_EQ(displays(), 1);
  cycle.runTurn();
  EXPECT_EQ(displays(), 2);  // one display per turn
}

TEST_F(DisplayCycleTest, AHostThatGoesBeforeItsTurnIsPassedBy) {
  auto host = std::make_unique<ViewHost>(ViewHostServices{&loop, nullptr, &loop.mediaClock(), &cycle});
  auto v = rooted(*host, "v");
  EXPECT_TRUE(host->updatePending());
  // The view is still held by v, so an empty log shows that the destroyed host was skipped, not
  // that its view had gone.
  host.reset();
  loop.runUntilIdle();
  EXPECT_TRUE(log.empty());
}

TEST_F(DisplayCycleTest, TheApplicationsWindowsShareOneCycle) {
  MemoryWindowServer server;
  Application app({&loop, &loop.mediaClock(), &server});
  Window one(app, Rect::make(0, 0, 100, 100), windowstyle::kTitled);
  Window two(app, Rect::make(200, 0, 100, 100), windowstyle::kTitled);
  EXPECT_EQ(one.displayCycle(), &app.displayCycle());
  EXPECT_EQ(two.displayCycle(), &app.displayCycle());
  loop.runUntilIdle();
  // Taken after the windows' first updates have run, so the one extra turn below must serve both
  // windows' marks.
  const uint64_t turns = app.displayCycle().turns();
  one.contentView()->setNeedsLayout();
  two.contentView()->setNeedsDisplay();
  loop.runUntilIdle();
  EXPECT_EQ(app.displayCycle().turns(), turns + 1);
}

}  // namespace
}  // namespace gp
