/*
 * Exercises the run loop with real timers, pipes and helper threads, the test's own thread being
 * the loop's main thread. A test usually registers its work first, then calls runLoop(), which
 * blocks until a callback or another thread stops the loop, and checks the gathered results
 * afterwards. Callbacks capture locals by reference, so these have to outlive the run. Modal runs
 * are started from inside a posted task and so nest within the outer run. As time is real, the
 * checks rely on order and on wide bounds.
 */
#include "tests/foundation/RealLoopFixture.h"
#include "platform/foundation/RunLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SystemClock.h"

namespace gp {
namespace {

// Real time, real threads.
using RunLoopTest = test::RealLoopFixture;

// Owns both ends of a non-blocking pipe: poke() makes the read end readable and drain() empties
// it.
struct Pipe {
  Pipe() { pipe2(fd, O_NONBLOCK | O_CLOEXEC); }
  ~Pipe() {
    close(fd[0]);
    close(fd[1]);
  }
  void poke() const { [[maybe_unused]] auto n = write(fd[1], "x", 1); }
  void drain() const {
    char buf[64];
    // On an empty pipe the non-blocking read returns -1, which ends the loop; a blocking one would
    // hang the callback here.
    while (read(fd[0], buf, sizeof buf) > 0) {
    }
  }
  int fd[2] = {-1, -1};
};

TEST_F(RunLoopTest, WorkPostedFromManyThreadsRunsOnTheMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 500;
  // Neither `seen` nor `total` has a lock, since only tasks on the loop's thread touch them.
  std::vector<std::vector<int>> seen(kThreads);
  int total = 0;
  bool allOnMain = true;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        loop.async([&, t, i] {
          allOnMain = allOnMain && loop.isMainThread();
          seen[t].push_back(i);
          // The last of the 4 x 500 = 2000 tasks stops the loop, so no posted work is left behind.
          if (++total == kThreads * kEach) loop.stop();
        });
      }
    });
  }
  runLoop();
  for (auto& p : posters) p.join();
  EXPECT_TRUE(allOnMain);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
    // Only the order within one poster is fixed; tasks of different threads may interleave freely.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST_F(RunLoopTest, DelayedWorkRunsInDueOrderAfterImmediateWork) {
  MainQueue main(loop);  // the loop used through its queue face
  TaskQueue& q = main;
  q.after(0.03, [&] { log.push_back("c"); loop.stop(); });
  q.after(0.01, [&] { log.push_back("a"); });
  q.after(0.02, [&] { log.push_back("b"); });
  q.async([&] { log.push_back("now"); });
  // A negative delay counts as due now, yet it still queues behind the work posted just before it.
  q.after(-1.0, [&] { log.push_back("negative is now"); });
  runLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"now", "negative is now", "a", "b", "c"}));
  EXPECT_EQ(main.label(), "main");
  EXPECT_TRUE(main.isCurrent());
}

TEST_F(RunLoopTest, TimersRepeatUntilInvalidatedAndOneShotsFireOnce) {
  int repeats = 0, once = 0;
  // The closure needs the handle of its own timer, which exists only once addTimer() has returned.
  // Sharing it through a pointer lets the assignment reach the closure's copy.
  auto self = std::make_shared<LoopHandle>();
  *self = loop.addTimer(0.001, true, [&, self] {
    if (++repeats == 3) {
      self->invalidate();
      loop.after(0.01, [&] { loop.stop(); });  // room for a wrong extra fire
    }
  });
  LoopHandle one = loop.addTimer(0.0, false, [&] { ++once; });
  runLoop();
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(once, 1);
  // A one-shot's handle becomes invalid by firing, without a call to invalidate().
  EXPECT_FALSE(one.isValid());
  EXPECT_FALSE(self->isValid());
}

TEST_F(RunLoopTest, ModalRunFiresCommonTimersAndHoldsDefaultOnes) {
  int common = 0, plain = 0;
  // Starts at -1 so that the 0 expected below also proves the modal run returned.
  int plainDuringModal = -1;
  LoopMode modeInModal = LoopMode::Default;
  loop.async([&] {
    log.push_back("before modal");
    auto c = loop.addTimer(0.001, true, [&] {
      modeInModal = loop.currentMode();
      ++common;
    }, LoopMode::Common);
    // Due after the same 1 ms as the common timer, but the modal run lasts until that one has
    // fired five times. It must be held back and then fire, not be dropped.
    loop.addTimer(0.001, false, [&] {
      ++plain;
      log.push_back("default timer in " + std::string(loopModeName(loop.currentMode())));
      loop.stop();
    });
    // Modes hold back timers and descriptors, not posted tasks.
    loop.async([&] { log.push_back("posted before modal, runs inside it"); });
    loop.runModal([&] { return common >= 5; });
    c.invalidate();
    plainDuringModal = plain;
    log.push_back("after modal");
  });
  runLoop();
  EXPECT_EQ(modeInModal, LoopMode::Modal);
  EXPECT_EQ(plainDuringModal, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"before modal", "posted before modal, runs inside it", "after modal",
                                           "default timer in default"}));
}

TEST_F(RunLoopTest, StopModalFromATimerEndsOnlyTheModalRun) {
  loop.async([&] {
    // It has to be a Common timer: a Default one would be held during the modal run it is meant to
    // end.
    loop.addTimer(0.002, false, [&] { loop.stopModal(); }, LoopMode::Common);
    loop.runModal();
    log.push_back("modal returned");
    loop.async([&] {
      log.push_back("outer loop still running");
      loop.stop();
    });
  });
  runLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"modal returned", "outer loop still running"}));
}

TEST_F(RunLoopTest, FdSourceRunsWhenAnotherThreadWrites) {
  Pipe p;
  std::thread::id readOn;
  LoopHandle h = loop.addFdSource(p.fd[0], [&] {
    p.drain();
    readOn = std::this_thread::get_id();
    loop.stop();
  });
  ASSERT_TRUE(h.isValid());
  std::thread writer([&] { p.poke(); });
  runLoop();
  writer.join();
  EXPECT_EQ(readOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, InvalidatedAndOutOfModeSourcesStayQuiet) {
  Pipe dead, plain, common;
  int deadCalls = 0, plainCalls = 0;
  int plainDuringModal = -1;
  LoopHandle d = loop.addFdSource(dead.fd[0], [&] { dead.drain(); ++deadCalls; });
  // The returned handle is dropped, yet the source is expected to keep working: it takes
  // invalidate() to remove it, unlike an observer token.
  loop.addFdSource(plain.fd[0], [&] {
    plain.drain();
    ++plainCalls;
    loop.stop();
  }, LoopMode::Default);
  // Added without a mode, this source also runs in the modal loop, which it ends.
  loop.addFdSource(common.fd[0], [&] {
    common.drain();
    loop.stopModal();
  });
  loop.async([&] {
    d.invalidate();
    dead.poke();
    plain.poke();
    common.poke();  // all three readable at once; only `common` may run in the modal
    loop.runModal();
    plainDuringModal = plainCalls;
  });
  runLoop();
  EXPECT_EQ(deadCalls, 0);
  EXPECT_EQ(plainDuringModal, 0);
  // Its byte stayed unread during the modal run, so the source fires once the outer loop goes on.
  EXPECT_EQ(plainCalls, 1);
}

TEST_F(RunLoopTest, DescriptorsEpollCannotWatchAreRefused) {
  // mkstemp() writes the final name into this array, so it cannot be a string literal. Epoll
  // refuses regular files, which is why the handle comes back invalid.
  char path[] = "/tmp/gp-runloop-XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(loop.addFdSource(file, [] {}).isValid()) << "a regular file";
  EXPECT_FALSE(loop.addFdSource(-1, [] {}).isValid());
  Pipe p;
  EXPECT_TRUE(loop.addFdSource(p.fd[0], [] {}).isValid());
  EXPECT_FALSE(loop.addFdSource(p.fd[0], [] {}).isValid()) << "one source per descriptor";
  close(file);
  unlink(path);
}

TEST_F(RunLoopTest, AnFdCanBeReusedAfterItsSourceIsInvalidated) {
  int calls = 0;
  auto first = std::make_unique<Pipe>();
  int fd = first->fd[0];
  LoopHandle h = loop.addFdSource(fd, [&] { ++calls; });
  // From another thread the loop only learns of it on its next turn, so the
  // old registration is still in place when the fd is added again.
  std::thread([&] { h.invalidate(); }).join();
  LoopHandle again = loop.addFdSource(fd, [&] {
    first->drain();
    loop.stop();
  });
  ASSERT_TRUE(again.isValid());
  first->poke();
  runLoop();
  // Both callbacks were registered for the same descriptor number; only the newer one may see the
  // byte.
  EXPECT_EQ(calls, 0);
}

TEST_F(RunLoopTest, WorkTheLoopGivesItselfRunsBeforeItWaitsAgain) {
  // Posted, delayed and timed work added by a callback on the loop's own
  // thread, while nothing else is due for longer than the test lasts: the
  // loop must look at it before it waits, without a wake-up from outside.
  Pipe pipe;
  const double start = clock.media().now();
  double finished = 0;
  LoopHandle source = loop.addFdSource(pipe.fd[0], [&] {
    pipe.drain();
    loop.async([&] { log.push_back("posted"); });
    loop.after(0.02, [&] {
      log.push_back("delayed");
      loop.addTimer(0.02, false, [&] {
        log.push_back("timer");
        finished = clock.media().now();
        loop.stop();
      });
    });
  });
  // The pause gives the loop time to fall asleep, and this one byte is the only wake-up from
  // outside.
  std::thread poker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pipe.poke();
  });
  runLoop();
  poker.join();
  source.invalidate();
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "delayed", "timer"}));
  // The chain takes about 10 + 20 + 20 = 50 ms, while the watchdog is due at 20 seconds, so 5
  // seconds separates the two clearly.
  EXPECT_LT(finished - start, 5.0) << "the loop waited for its watchdog";
}

// The frame clock's way: one timer, at rest between uses and set again for
// each, here once from another thread while the loop sleeps.
TEST_F(RunLoopTest, ATimerAtRestWaitsAndWakesWhenSetFromAnyThread) {
  std::vector<std::string> fired;
  LoopHandle timer;
  int fires = 0;
  timer = loop.addTimer(0.001, true, [&] {
    ++fires;
    fired.push_back(loop.isMainThread() ? "on main" : "elsewhere");
    if (fires == 1) {
      loop.setNextFire(timer, 0.002);  // set again from inside
    } else if (fires == 2) {
      // No next fire puts the timer to rest without invalidating it, so it can be set again later.
      loop.setNextFire(timer, std::nullopt);
      // A stray fire during the rest would be the third and stop the loop before "rested" is
      // logged.
      loop.after(0.05, [&] { log.push_back("rested"); });
    } else {
      loop.stop();
    }
  });
  std::thread setter;
  loop.after(0.02, [&] {
    setter = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      // Comes about 80 ms in, after "rested" at about 53 ms. The loop is then waiting for nothing
      // nearer than its watchdog and must be woken to notice the new time.
      loop.setNextFire(timer, 0.0);
    });
  });
  const auto start = std::chrono::steady_clock::now();
  runLoop();
  setter.join();
  EXPECT_EQ(fired, (std::vector<std::string>{"on main", "on main", "on main"}));
  EXPECT_EQ(log, std::vector<std::string>{"rested"});  // no fire while at rest
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0)
      << "the loop slept past the timer set from another thread";
  timer.invalidate();
}

// A tolerant timer due before another waits for that one's wake-up and
// fires in it, first; alone it still fires once its tolerance has passed.
TEST_F(RunLoopTest, ATolerantTimerSharesTheNextWakeUpAndNeverFiresEarly) {
  const auto start = std::chrono::steady_clock::now();
  auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  double spinner = -1, frame = -1, alone = -1;
  LoopHandle tolerant = loop.addTimer(0.01, false, [&] {
    spinner = since();
    log.push_back("spinner");
  });
  // Due at 10 ms but allowed to be up to 5 seconds late, so it can wait for the 80 ms timer's
  // wake-up.
  loop.setTolerance(tolerant, 5.0);
  loop.addTimer(0.08, false, [&] {
    frame = since();
    log.push_back("frame");
    LoopHandle last = loop.addTimer(0.01, false, [&] {
      alone = since();
      loop.stop();
    });
    // Nothing else is due soon now, so this one should fire between 10 and about 60 ms after
    // `frame`.
    loop.setTolerance(last, 0.05);
  });
  runLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"spinner", "frame"}));
  // A timer that ignored its tolerance would show about 0.01 here; 0.07 leaves a margin below the
  // shared wake-up at 0.08.
  EXPECT_GE(spinner, 0.07) << "the tolerant timer woke the loop on its own";
  EXPECT_LE(spinner, frame);
  EXPECT_GE(alone - frame, 0.01);
  EXPECT_LT(alone - frame, 4.0) << "a tolerant timer alone waited past its tolerance";
}

TEST_F(RunLoopTest, StopFromAnotherThreadAndRunForReturn) {
  std::thread stopper;
  loop.async([&] {
    // Runs the loop again from inside one of its own tasks; when the time is up only this inner
    // run ends.
    loop.runFor(0.01);
    log.push_back("runFor returned");
    // The thread object lives outside the task, so it can be joined once the loop it stops has
    // returned.
    stopper = std::thread([this] { loop.stop(); });
  });
  runLoop();
  stopper.join();
  EXPECT_EQ(log, std::vector<std::string>{"runFor returned"});
  EXPECT_FALSE(loop.isRunning());
}

}  // namespace
}  // namespace gp
