/*
 * Checks a scheduler that runs on virtual time, so timers, delayed tasks, serial queues, nested
 * loop runs and descriptor sources can be tested without real waiting. A test posts work, then
 * calls advance to run what falls due up to a new time, or runUntilIdle to run what is due now.
 * Callbacks run on the calling thread at their own due time, in one order shared by the main queue
 * and the serial queues. A nested run started inside a callback moves the time forward by itself
 * until it is ended.
 */
#include "platform/foundation/ManualScheduler.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/SyncOnMain.h"

namespace gp {
namespace {

class ManualSchedulerTest : public ::testing::Test {
 protected:
  // Seconds since the test started, rounded to the millisecond for readable failures.
  double elapsed() const { return std::round((sched.now() - t0) * 1000.0) / 1000.0; }

  // Declared before t0, whose initialiser calls sched.now(); members are initialised in
  // declaration order.
  ManualScheduler sched;
  double t0 = sched.now();
  std::vector<std::string> log;
};

struct TimerCase {
  double interval;
  bool repeats;
  double step;  // advance in steps of this size ...
  int steps;    // ... this many times
  int fires;
};

TEST_F(ManualSchedulerTest, TimersFireOnTheirScheduleWhateverTheSteps) {
  const TimerCase cases[] = {
      {2.5, true, 10.0, 1, 4},    // the refresh timer over one long step
      {0.1, true, 0.1, 100, 100}, // the animation tick, stepped at its own pace
      {0.3, true, 0.1, 30, 10},   // summed steps must still reach 0.3, 0.6, ...
      {0.3, true, 0.3, 20, 20},   // ... however their rounding falls
      {0.1, true, 0.05, 40, 20},
      {0.3, true, 0.29, 1, 0},
      {1.0, false, 5.0, 1, 1},
      {0.0, false, 0.0, 1, 1},    // a zero one-shot fires at the current time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + " repeats " + std::to_string(c.repeats));
    ManualScheduler s;
    const double start = s.now();
    std::vector<double> at;
    s.addTimer(c.interval, c.repeats, [&] { at.push_back(s.now() - start); });
    for (int i = 0; i < c.steps; ++i) s.advance(c.step);
    // A fire is stamped with its due time, not with the end of the step: one step of 10 s over a
    // 2.5 s timer must record 2.5, 5, 7.5 and 10, the last falling exactly on the end.
    ASSERT_EQ(static_cast<int>(at.size()), c.fires);
    for (std::size_t k = 0; k < at.size(); ++k) {
      EXPECT_NEAR(at[k], c.interval * static_cast<double>(k + 1), 1e-6) << "fire " << k;
    }
  }
}

// A timer set again keeps its one registration: it fires when set, a
// repeating one goes on at its interval from there, and one at rest waits.
TEST_F(ManualSchedulerTest, ATimerSetAgainFiresWhenSetAndRestsWithoutATime) {
  struct Set {
    double at;                    // seconds after the start, when the test sets it
    std::optional<double> delay;  // what it is set to: none rests it
  };
  struct Case {
    const char* what;
    double interval;
    bool repeats;
    std::vector<Set> sets;
    std::vector<double> fires;  // within the first 3.2 seconds
    // A repeating timer at rest is still valid; a one-shot is not once it has fired.
    bool validAfter;
  };
  // The row that is rested and set again fires at 1.0, rests at 1.5, and is set at 2.0 for 0.5
  // later, so 2.5; its next fire at 3.5 lies outside the 3.2 s window. The one-shot that fired at
  // 0.5 ignores the set at 1.0.
  const Case cases[] = {
      {"moved sooner, then on at its interval", 1.0, true, {{0, 0.25}}, {0.25, 1.25, 2.25}, true},
      {"moved later", 1.0, true, {{0, 2.5}}, {2.5}, true},
      {"at rest fires no more and stays", 1.0, true, {{0, std::nullopt}}, {}, true},
      {"rested after a fire, set again", 1.0, true, {{1.5, std::nullopt}, {2.0, 0.5}}, {1.0, 2.5}, true},
      {"a one-shot moved fires once", 2.0, false, {{0, 0.5}}, {0.5}, false},
      {"a one-shot that fired is done", 0.5, false, {{1.0, 0.5}}, {0.5}, false},
      {"a delay below zero is now", 1.0, true, {{0.5, -3.0}}, {0.5, 1.5, 2.5}, true},
      {"a delay that is not a number rests it", 1.0, true, {{0, std::nan("")}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualScheduler s;
    const double start = s.now();
    std::vector<double> fires;
    LoopHandle timer = s.addTimer(c.interval, c.repeats, [&] { fires.push_back(s.now() - start); });
    // Each set is posted as a delayed task so that it happens at its own virtual time. The tasks
    // copy the handle, and the copies refer to the same timer.
    for (const Set& set : c.sets)
      s.after(set.at, [&s, timer, set] { s.setNextFire(timer, set.delay); });
    s.advance(3.2);
    ASSERT_EQ(fires.size(), c.fires.size());
    for (std::size_t k = 0; k < fires.size(); ++k) EXPECT_NEAR(fires[k], c.fires[k], 1e-6) << "fire " << k;
    EXPECT_EQ(timer.isValid(), c.validAfter);
  }
}

TEST_F(ManualSchedulerTest, ATimerAtRestIsNotDueAndOthersHandlesAreLeftAlone) {
  int fired = 0;
  LoopHandle timer = sched.addTimer(1.0, true, [&] { ++fired; });
  sched.setNextFire(timer, std::nullopt);
  // At rest the timer is still registered but has no due time, so nextDue has nothing to report.
  EXPECT_FALSE(sched.nextDue().has_value());
  EXPECT_EQ(sched.activeTimers(), 1u);
  // A handle of no timer, of another loop's, or of one invalidated: nothing happens.
  ManualScheduler other;
  LoopHandle foreign = other.addTimer(1.0, true, [] {});
  sched.setNextFire(LoopHandle(), 0.0);
  sched.setNextFire(foreign, 0.0);
  EXPECT_FALSE(sched.nextDue().has_value());
  // Set from inside its own callback: the fire after it comes when set.
  sched.setNextFire(timer, 0.1);
  LoopHandle self = timer;
  std::vector<double> at;
  const double start = sched.now();
  // This callback rests the timer that self refers to, not the one it belongs to. The first timer
  // fires at 0.1 and would come again at 1.1; chained rests it at 0.2, and chained itself is next
  // due at 10.2.
  LoopHandle chained = sched.addTimer(10.0, true, [&] {
    at.push_back(sched.now() - start);
    sched.setNextFire(self, std::nullopt);
  });
  sched.setNextFire(chained, 0.2);
  sched.advance(1);
  EXPECT_EQ(fired, 1);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.2, 1e-6);
  timer.invalidate();
  sched.setNextFire(timer, 0.0);
  sched.advance(5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(sched.activeTimers(), 1u);
  // Virtual time has no wake-ups to share: a tolerant timer fires when due.
  sched.setTolerance(chained, 3.0);
  sched.setNextFire(chained, 0.5);
  const double setAt = sched.now();
  sched.advance(1);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - (setAt - start), 0.5, 1e-6);
}

TEST_F(ManualSchedulerTest, DelayChainsAcrossMainAndQueuesRunInOneAdvance) {
  auto scan = sched.makeSerial("com.glimmerpod.scan");
  sched.after(0.15, [&] {
    log.push_back("main@" + std::to_string(elapsed()).substr(0, 4));
    scan->async([&] {
      log.push_back("scan@" + std::to_string(elapsed()).substr(0, 4));
      scan->after(0.5, [&] {
        log.push_back("scan@" + std::to_string(elapsed()).substr(0, 4));
        sched.async([&] { log.push_back("main@" + std::to_string(elapsed()).substr(0, 4)); });
      });
    });
  });
  sched.advance(0.1);
  EXPECT_TRUE(log.empty());
  sched.advance(1.0);
  // The hops between main and the queue take no virtual time: 0.15 for the first two entries, then
  // 0.15 + 0.5 = 0.65 for the last two.
  EXPECT_EQ(log, (std::vector<std::string>{"main@0.15", "scan@0.15", "scan@0.65", "main@0.65"}));
  EXPECT_DOUBLE_EQ(elapsed(), 1.1);
  EXPECT_EQ(sched.pendingMainTasks() + sched.pendingQueueTasks(), 0u);
}

TEST_F(ManualSchedulerTest, WorkRunsInTimeOrderWithTiesInPostOrder) {
  auto q = sched.makeSerial("q");
  sched.after(1.0, [&] { log.push_back("m1"); });
  q->after(0.5, [&] { log.push_back("q1"); });
  sched.addTimer(0.75, false, [&] { log.push_back("t"); });
  sched.after(0.5, [&] { log.push_back("m.5"); });
  sched.async([&] { log.push_back("m0"); });
  q->async([&] { log.push_back("q0"); });
  sched.advance(2.0);
  // Due times decide first: 0, 0.5, 0.75, 1.0. At 0 and at 0.5 a main task and a queue task tie,
  // and the one posted earlier runs first, hence m0 before q0 but q1 before m.5.
  EXPECT_EQ(log, (std::vector<std::string>{"m0", "q0", "q1", "m.5", "t", "m1"}));
}

TEST_F(ManualSchedulerTest, RunUntilIdleRunsWhatIsDueNowWithoutMovingTime) {
  sched.async([&] {
    log.push_back("a");
    sched.async([&] {
      log.push_back("b");
      sched.after(0.1, [&] { log.push_back("c"); });
    });
  });
  EXPECT_EQ(sched.pendingMainTasks(), 1u);
  // Runs a, then b, which a posted for the same moment. The task c is due 0.1 later, so it stays
  // as the one pending task and sets nextDue.
  sched.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sched.now(), t0);
  EXPECT_EQ(sched.pendingMainTasks(), 1u);
  ASSERT_TRUE(sched.nextDue().has_value());
  EXPECT_NEAR(*sched.nextDue() - t0, 0.1, 1e-9);
}

TEST_F(ManualSchedulerTest, InvalidatedTimersStopAndReleaseTheirCallbacks) {
  int selfStopping = 0;
  int external = 0;
  // The callback needs its own handle to stop itself, but the handle exists only after addTimer
  // returns, so it is filled in afterwards through this shared pointer.
  auto holder = std::make_shared<LoopHandle>();
  *holder = sched.addTimer(0.1, true, [&, holder] {
    if (++selfStopping == 3) holder->invalidate();
  });
  std::weak_ptr<LoopHandle> weakHolder = holder;
  holder.reset();  // only the timer's callback holds it now
  LoopHandle ext = sched.addTimer(0.2, true, [&] { ++external; });
  LoopHandle once = sched.addTimer(0.05, false, [] {});
  EXPECT_EQ(sched.activeTimers(), 3u);

  // By 0.45 the first timer has fired at 0.1, 0.2 and 0.3 and stopped itself, and the second has
  // fired at 0.2 and 0.4.
  sched.advance(0.45);
  EXPECT_EQ(selfStopping, 3);
  EXPECT_EQ(external, 2);
  EXPECT_FALSE(once.isValid()) << "a one-shot timer is done once it fired";
  EXPECT_TRUE(weakHolder.expired()) << "an invalidated timer's callback is released";

  ext.invalidate();
  ext.invalidate();  // repeated calls are harmless
  sched.advance(1.0);
  EXPECT_EQ(external, 2);
  EXPECT_EQ(sched.activeTimers(), 0u);
  EXPECT_FALSE(LoopHandle().isValid());
  LoopHandle().invalidate();
}

TEST_F(ManualSchedulerTest, ModalRunFiresCommonTimersOnlyAndDefaultTimersCatchUpOnce) {
  int common = 0, plain = 0, tracking = 0;
  std::vector<LoopMode> modesSeen;
  sched.addTimer(0.1, true, [&] { ++common; modesSeen.push_back(sched.currentMode()); }, LoopMode::Common);
  sched.addTimer(0.1, true, [&] { ++plain; });
  sched.addTimer(0.1, true, [&] { ++tracking; }, LoopMode::Tracking);
  // Starts at -1 so that a modal run that never returns cannot pass for the expected count of 0.
  int plainAtModalEnd = -1;
  sched.async([&] {
    // The condition turns true at the fifth common fire, at 0.5, and ends the run there.
    sched.runModal([&] { return common >= 5; });
    plainAtModalEnd = plain;
  });
  sched.runUntilIdle();  // the modal run moves virtual time by itself

  EXPECT_EQ(plainAtModalEnd, 0);
  EXPECT_EQ(tracking, 0);
  EXPECT_EQ(modesSeen, std::vector<LoopMode>(5, LoopMode::Modal));
  EXPECT_NEAR(elapsed(), 0.5, 1e-9);
  EXPECT_EQ(plain, 1) << "a late default timer fires once, not once per missed interval";
  EXPECT_EQ(sched.currentMode(), LoopMode::Default);

  sched.advance(0.1);  // back on phase: every timer fires once more at 0.6
  EXPECT_EQ(common, 6);
  EXPECT_EQ(plain, 2);
}

TEST_F(ManualSchedulerTest, NestedRunsEndByStopHandlerOrLimit) {
  // Ended by stopModal from work scheduled before the modal starts.
  sched.after(2.0, [&] { sched.stopModal(); });
  sched.async([&] {
    sched.runModal();
    log.push_back("modal ended@" + std::to_string(elapsed()).substr(0, 3));
  });
  sched.runUntilIdle();

  // Ended by the handler, the way a test answers an alert.
  sched.setNestedRunHandler([&](LoopMode mode) {
    log.push_back(std::string(loopModeName(mode)));
    // The handler is called as the nested run begins, at 2.0, so the stop falls at 2.5, which is
    // also the final elapsed time.
    sched.after(0.5, [&] { sched.stopNested(LoopMode::Tracking); });
  });
  sched.async([&] { sched.runNested(LoopMode::Tracking, {}); });
  sched.runUntilIdle();
  // Left in place, the handler would also answer the modal run further down and add that mode's
  // name to the log.
  sched.setNestedRunHandler({});

  // A modal nobody ends returns at the limit instead of hanging the test.
  ManualScheduler::Options opts;
  opts.nestedRunLimit = 30;
  ManualScheduler limited(opts);
  int ticks = 0;
  limited.addTimer(2.5, true, [&] { ++ticks; }, LoopMode::Common);
  limited.async([&] { limited.runModal(); });
  limited.runUntilIdle();
  // The limit of 30 s counts virtual time: one fire per 2.5 s gives 30 / 2.5 = 12, with the one at
  // exactly 30 included.
  EXPECT_EQ(ticks, 12);

  // With nothing that could ever run, it returns at once.
  sched.async([&] { sched.runModal([] { return false; }); log.push_back("empty modal"); });
  sched.runUntilIdle();

  EXPECT_EQ(log, (std::vector<std::string>{"modal ended@2.0", "tracking", "empty modal"}));
  EXPECT_NEAR(elapsed(), 2.5, 1e-9);
}

TEST_F(ManualSchedulerTest, RunForLetsVirtualTimePassInsideWork) {
  sched.after(0.2, [&] { log.push_back("during"); });
  sched.after(0.5, [&] { log.push_back("later"); });
  sched.async([&] {
    // Work due inside the 0.3 s runs while this task is still on the stack, so the entry at 0.2 is
    // logged before the wait ends; the one at 0.5 is left to the outer advance.
    sched.runFor(0.3);
    log.push_back("waited@" + std::to_string(elapsed()).substr(0, 3));
  });
  sched.advance(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"during", "waited@0.3", "later"}));
}

TEST_F(ManualSchedulerTest, SerialQueuesKnowThemselvesAndDropWorkWhenDestroyed) {
  auto a = sched.makeSerial("glimmerpod.jump");
  auto b = sched.makeSerial("glimmerpod.focusring");
  EXPECT_EQ(a->label(), "glimmerpod.jump");
  std::vector<bool> seen;
  // While a runs its work, a and the main queue both count as current and b does not, although one
  // thread runs them all.
  a->async([&] { seen = {a->isCurrent(), b->isCurrent(), sched.mainQueue().isCurrent()}; });
  for (int i = 0; i < 5; ++i) b->async([&, i] { log.push_back("b" + std::to_string(i)); });
  b->after(1.0, [&] { log.push_back("late"); });
  sched.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(log, (std::vector<std::string>{"b0", "b1", "b2", "b3", "b4"}));
  EXPECT_FALSE(a->isCurrent());

  EXPECT_EQ(sched.pendingQueueTasks(), 1u);
  // Destroying the queue drops its one task due at 1.0, so advancing past that time adds nothing
  // to the log.
  b.reset();
  EXPECT_EQ(sched.pendingQueueTasks(), 0u);
  sched.advance(2.0);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(ManualSchedulerTest, SyncHopFromAManualQueueRunsInline) {
  auto q = sched.makeSerial("scan");
  int generation = 7;
  std::optional<int> read;
  // One thread drives both main and the queue, so a hop that posted to main and blocked would be
  // waiting for itself.
  q->async([&] { read = syncOnMainValue(sched, [&] { return generation; }); });
  sched.runUntilIdle();
  EXPECT_EQ(read, 7);
}

TEST_F(ManualSchedulerTest, WorkPostedFromAnotherThreadRunsOnTheAdvancingThread) {
  std::thread::id ranOn;
  std::thread poster([&] { sched.async([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure the post has happened before the count is read, and that only this
  // thread touches ranOn afterwards.
  poster.join();
  EXPECT_EQ(sched.pendingMainTasks(), 1u);
  sched.runUntilIdle();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ManualSchedulerTest, ClocksFollowVirtualTime) {
  ManualScheduler::Options opts;
  opts.wallStart = 1'000'000.0;
  opts.mediaStart = 50.0;
  ManualScheduler s(opts);
  EXPECT_EQ(s.mediaClock().now(), 50.0);
  EXPECT_EQ(s.wallClock().now(), 1'000'000.0);
  s.advance(2.5);
  EXPECT_EQ(s.mediaClock().now(), 52.5);
  EXPECT_EQ(s.wallClock().now(), 1'000'002.5);
  s.setWallTime(2'000'000.0);  // the user sets the clock: media time does not jump
  EXPECT_EQ(s.wallClock().now(), 2'000'000.0);
  EXPECT_EQ(s.mediaClock().now(), 52.5);
  s.advance(1.0);
  EXPECT_EQ(s.wallClock().now(), 2'000'001.0);
  s.advance(-5.0);  // time never runs backwards
  // now() agrees with the media clock: 50 + 2.5 + 1.0 = 53.5, unaffected by the wall time set in
  // between or by the negative step.
  EXPECT_EQ(s.now(), 53.5);
}

class ManualFdTest : public ManualSchedulerTest {
 protected:
  // Non-blocking, so that drain ends with a failed read on the empty pipe instead of hanging.
  void SetUp() override { ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
  void TearDown() override {
    // A test that closes the read end itself sets fds[0] to -1, which keeps it from being closed
    // twice.
    if (fds[0] >= 0) close(fds[0]);
    close(fds[1]);
  }
  void poke() { ASSERT_EQ(write(fds[1], "x", 1), 1); }
  // Empties the pipe; a byte left unread would keep the descriptor readable after the callback
  // returns.
  void drain() {
    char buf[64];
    while (read(fds[0], buf, sizeof buf) > 0) {
    }
  }
  int fds[2] = {-1, -1};
};

TEST_F(ManualFdTest, FdSourcesArePolledWhileTimeMoves) {
  std::vector<double> readAt;
  LoopHandle h = sched.addFdSource(fds[0], [&] {
    drain();
    readAt.push_back(elapsed());
  });
  ASSERT_TRUE(h.isValid());
  sched.runUntilIdle();
  EXPECT_TRUE(readAt.empty());

  poke();
  sched.runUntilIdle();
  sched.after(0.5, [&] { poke(); });
  sched.advance(1.0);
  EXPECT_EQ(readAt, (std::vector<double>{0.0, 0.5})) << "read as soon as the write happened";

  h.invalidate();
  poke();
  sched.advance(1.0);
  EXPECT_EQ(readAt.size(), 2u);
  EXPECT_EQ(sched.activeFdSources(), 0u);
}

TEST_F(ManualFdTest, DefaultModeSourcesWaitOutAModalRun) {
  int reads = 0;
  sched.addFdSource(fds[0], [&] { drain(); ++reads; }, LoopMode::Default);
  int readsInModal = -1;
  sched.async([&] {
    poke();
    // The byte is written before the modal run but waits through it: the run ends at 1.0, and the
    // rest of the advance to 2.0 delivers the single read.
    sched.after(1.0, [&] { sched.stopModal(); });
    sched.runModal();
    readsInModal = reads;
  });
  sched.advance(2.0);
  EXPECT_EQ(readsInModal, 0);
  EXPECT_EQ(reads, 1);
}

TEST_F(ManualFdTest, BadOrClosedDescriptorsAreRefusedOrDropped) {
  EXPECT_FALSE(sched.addFdSource(-1, [] {}).isValid());
  int calls = 0;
  LoopHandle h = sched.addFdSource(fds[0], [&] { ++calls; });
  // The descriptor is closed while its source is still registered: the next run has to notice,
  // drop the source without calling it and make its handle invalid.
  close(fds[0]);
  fds[0] = -1;
  sched.runUntilIdle();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.isValid());
  EXPECT_FALSE(sched.addFdSource(fds[0], [] {}).isValid());
}

TEST_F(ManualSchedulerTest, InotifyDescriptorDeliversThroughTheScheduler) {
  char tmpl[] = "/tmp/gp-manual-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  int in = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(in, 0);
  ASSERT_GE(inotify_add_watch(in, dir.c_str(), IN_CREATE), 0);
  int events = 0;
  sched.addFdSource(in, [&] {
    // Aligned for inotify_event, because the kernel writes those records into the buffer. The
    // counter goes up per read that returns data, not per record; the one file created here gives
    // one of each.
    alignas(inotify_event) char buf[4096];
    while (read(in, buf, sizeof buf) > 0) ++events;
  });
  int f = open((dir + "/hook-state").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(f, 0);
  close(f);
  sched.advance(0.1);
  EXPECT_EQ(events, 1);
  close(in);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gp
