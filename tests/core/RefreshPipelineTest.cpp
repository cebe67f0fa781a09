// The refresh pipeline's generations: bursts scan and publish once, a scan
// overtaken while it runs is dropped, and work left behind by a destroyed
// pipeline does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/RefreshPipeline.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/ThreadQueueFactory.h"

namespace gp {
namespace {

// Each scan returns one row whose seq is the scan's number.
struct Harness {
  explicit Harness(MainLoop& loop, const MediaClock& clock, std::shared_ptr<SerialQueue> queue,
                   SystemLog* debug = nullptr) {
    RefreshPipeline::Options options;
    options.onRequest = [this] { ++requests; };
    options.debugLog = debug;
    pipeline = std::make_unique<RefreshPipeline>(
        loop, clock, std::move(queue),
        [this] {
          if (duringScan) std::exchange(duringScan, nullptr)();
          SessionRow row;
          row.seq = ++scans;
          return ScanResult{{row}, {}, {}};
        },
        [this](ScanResult r) { published.push_back(r.rows.at(0).seq); }, std::move(options));
  }

  std::unique_ptr<RefreshPipeline> pipeline;
  std::function<void()> duringScan;  // runs inside the next scan
  int requests = 0;
  std::int64_t scans = 0;
  std::vector<std::int64_t> published;
};

class RefreshPipelineTest : public ::testing::Test {
 protected:
  ManualScheduler loop;
  RecordingSystemLog log;
};

TEST_F(RefreshPipelineTest, ABurstScansAndPublishesOnceForTheNewestGeneration) {
  for (int burst : {1, 5, 10}) {
    Harness h(loop, loop.mediaClock(), loop.makeSerial("scan"));
    for (int i = 0; i < burst; ++i) h.pipeline->refresh();
    EXPECT_EQ(h.pipeline->generation(), burst);
    EXPECT_EQ(h.requests, burst);
    EXPECT_TRUE(h.published.empty()) << "nothing publishes within the requesting turn";
    loop.runUntilIdle();
    EXPECT_EQ(h.scans, 1) << burst;
    EXPECT_EQ(h.published, std::vector<std::int64_t>{1}) << burst;
    auto c = h.pipeline->counts();
    EXPECT_EQ(c.requested, burst);
    EXPECT_EQ(c.skipped, burst - 1);
    EXPECT_EQ(c.scanned, 1);
    EXPECT_EQ(c.dropped, 0);
    EXPECT_EQ(c.published, 1);
  }
}

TEST_F(RefreshPipelineTest, AScanOvertakenWhileRunningIsDroppedAndTheNewerOnePublishes) {
  Harness h(loop, loop.mediaClock(), loop.makeSerial("scan"));
  h.duringScan = [&] { h.pipeline->refresh(); };
  h.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_EQ(h.scans, 2);
  EXPECT_EQ(h.published, std::vector<std::int64_t>{2});
  auto c = h.pipeline->counts();
  EXPECT_EQ(c.scanned, 2);
  EXPECT_EQ(c.dropped, 1);
  EXPECT_EQ(c.published, 1);

  // Separate turns each publish.
  h.pipeline->refresh();
  loop.runUntilIdle();
  h.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_EQ(h.published, (std::vector<std::int64_t>{2, 3, 4}));
}

// A file change waits a moment for the rest of its writer's burst, so the
// burst costs one scan; a request that cannot wait brings the scan forward.
TEST_F(RefreshPipelineTest, AFileChangeScanWaitsForTheRestOfItsBurst) {
  Harness h(loop, loop.mediaClock(), loop.makeSerial("scan"));
  h.pipeline->refresh(0.002);
  loop.advance(0.001);
  h.pipeline->refresh(0.002);
  loop.advance(0.0009);
  EXPECT_EQ(h.scans, 0) << "still settling";
  loop.advance(0.0002);
  EXPECT_EQ(h.published, std::vector<std::int64_t>{1});
  EXPECT_EQ(h.pipeline->counts().skipped, 1);

  h.pipeline->refresh(0.002);
  h.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_EQ(h.published, (std::vector<std::int64_t>{1, 2})) << "at once, without the settle";
  loop.advance(0.01);
  EXPECT_EQ(h.scans, 2) << "the settled queueing found nothing left";
}

// Once the app is going away nothing starts and nothing publishes: a scan
// queued, a result on its way, a request made after.
TEST_F(RefreshPipelineTest, AStoppedPipelineStartsAndPublishesNothing) {
  Harness h(loop, loop.mediaClock(), loop.makeSerial("scan"));
  h.pipeline->refresh();
  h.pipeline->stop();
  loop.runUntilIdle();
  EXPECT_EQ(h.scans, 0);

  Harness running(loop, loop.mediaClock(), loop.makeSerial("scan"));
  running.duringScan = [&] { running.pipeline->stop(); };
  running.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_EQ(running.scans, 1);
  EXPECT_TRUE(running.published.empty());
  running.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_EQ(running.scans, 1);
  EXPECT_EQ(running.pipeline->counts().requested, 1);
}

TEST_F(RefreshPipelineTest, WorkLeftBehindByADestroyedPipelineDoesNothing) {
  // Queued scans never start.
  {
    auto h = std::make_unique<Harness>(loop, loop.mediaClock(), loop.makeSerial("scan"));
    Harness* raw = h.get();
    std::int64_t* scans = &raw->scans;
    h->pipeline->refresh();
    std::int64_t before = *scans;
    h->pipeline.reset();
    loop.runUntilIdle();
    EXPECT_EQ(*scans, before);
  }
  // A result already on its way to the main thread is dropped.
  Harness h(loop, loop.mediaClock(), loop.makeSerial("scan"));
  h.duringScan = [&] { loop.async([&] { h.pipeline.reset(); }); };
  h.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_EQ(h.scans, 1);
  EXPECT_TRUE(h.published.empty());
}

TEST_F(RefreshPipelineTest, DebugTimingLinesOnlyWhenAsked) {
  {
    Harness h(loop, loop.mediaClock(), loop.makeSerial("scan"), &log);
    h.duringScan = [&] { h.pipeline->refresh(); };
    h.pipeline->refresh();
    loop.runUntilIdle();
    // Two requests, one of them dropped: two "fired", one "done".
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"GP refresh() fired", "GP refresh() fired",
                                                     "GP refresh() done in 0 ms"}));
  }
  log.clear();
  Harness quiet(loop, loop.mediaClock(), loop.makeSerial("scan"));
  quiet.pipeline->refresh();
  loop.runUntilIdle();
  EXPECT_TRUE(log.lines().empty());
}

// The same collapse with a real scan thread and the synchronous hop to the
// main thread: the loop runs until the burst has been worked off.
TEST_F(RefreshPipelineTest, ABurstCollapsesWithARealScanThread) {
  SystemClock clock;
  RunLoop main(clock.media());
  ThreadQueueFactory queues;
  Harness h(main, clock.media(), queues.makeSerial("com.glimmerpod.scan"));
  for (int i = 0; i < 5; ++i) h.pipeline->refresh();
  main.runNested(LoopMode::Default, [&] {
    auto c = h.pipeline->counts();
    return c.skipped + c.scanned == c.requested && c.published + c.dropped == c.scanned;
  });
  EXPECT_EQ(h.published, std::vector<std::int64_t>{1});
  EXPECT_EQ(h.pipeline->counts().skipped, 4);
  h.pipeline.reset();
}

}  // namespace
}  // namespace gp
