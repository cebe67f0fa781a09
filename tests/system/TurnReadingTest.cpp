// One reading shared by a thread's turn: nested turns, other threads, a
// drop, and a drop that overtakes a read under way.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/system/TurnReading.h"

namespace gp {
namespace {

// A source whose every reading answers the next number.
struct CountingSource {
  int next = 0;
  int operator()() { return ++next; }
};

TEST(TurnReadingTest, ATurnSharesOneReadingUntilItsOutermostTokenGoes) {
  TurnReading<int> reading;
  CountingSource source;
  EXPECT_EQ(reading.read(std::ref(source)), 1) << "outside a turn every read reads";
  EXPECT_EQ(reading.read(std::ref(source)), 2);
  {
    Subscription outer = reading.share();
    EXPECT_EQ(reading.read(std::ref(source)), 3);
    {
      Subscription inner = reading.share();
      EXPECT_EQ(reading.read(std::ref(source)), 3);
    }
    EXPECT_EQ(reading.read(std::ref(source)), 3) << "the outer turn still holds it";
  }
  EXPECT_EQ(reading.read(std::ref(source)), 4);
  Subscription again = reading.share();
  EXPECT_EQ(reading.read(std::ref(source)), 5) << "a new turn reads afresh";
  EXPECT_EQ(reading.read(std::ref(source)), 5);
  EXPECT_EQ(reading.readings(), 5);
}

TEST(TurnReadingTest, OtherThreadsReadAfreshAndKeepTurnsOfTheirOwn) {
  TurnReading<int> reading;
  std::atomic<int> next{0};
  auto source = [&] { return ++next; };
  Subscription mine = reading.share();
  EXPECT_EQ(reading.read(source), 1);
  std::thread([&] {
    EXPECT_EQ(reading.read(source), 2) << "no turn on this thread";
    Subscription theirs = reading.share();
    EXPECT_EQ(reading.read(source), 3);
    EXPECT_EQ(reading.read(source), 3);
  }).join();
  EXPECT_EQ(reading.read(source), 1) << "this thread's turn kept its own";
}

TEST(TurnReadingTest, ADropReadsAgainAndAReadItOvertookIsNotKept) {
  TurnReading<int> reading;
  CountingSource source;
  Subscription turn = reading.share();
  EXPECT_EQ(reading.read(std::ref(source)), 1);
  reading.drop();  // a raise made through the owner
  EXPECT_EQ(reading.read(std::ref(source)), 2);
  EXPECT_EQ(reading.read(std::ref(source)), 2);
  reading.drop();
  // A raise while the next reading is under way (on another thread in
  // life): that reading may predate it, so the turn reads once more.
  EXPECT_EQ(reading.read([&] {
    reading.drop();
    return source();
  }),
            3);
  EXPECT_EQ(reading.read(std::ref(source)), 4);
  EXPECT_EQ(reading.read(std::ref(source)), 4);
}

TEST(TurnReadingTest, ATokenMayOutliveTheReading) {
  auto reading = std::make_unique<TurnReading<int>>();
  Subscription turn = reading->share();
  reading.reset();
  turn.cancel();  // nothing to reach; no crash under the sanitizer
  EXPECT_FALSE(turn.isActive());
}

}  // namespace
}  // namespace gp
