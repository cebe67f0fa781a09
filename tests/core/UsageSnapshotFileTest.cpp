// Reading the quota snapshot: which documents give a snapshot and how each
// field is taken or left out.
#include <gtest/gtest.h>

#include "app/core/probe/UsageSnapshotFile.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

// Unknown keys such as "other" are passed over. The fractions .5 and .25 have exact binary forms,
// so the times can be compared for equality.
TEST(UsageSnapshotFileTest, AFullSnapshotReadsEveryField) {
  auto s = parseUsageSnapshot(
      R"({"session_pct": 27, "session_resets_at": 1761235140.5, "week_pct": 15,
          "week_resets_at": 1761202740, "week_model_pct": 3, "week_model_label": "Opus",
          "updated_at": 1761200000.25, "other": [1, 2]})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sessionPct, 27);
  EXPECT_EQ(s->sessionResetsAt, 1761235140.5);
  EXPECT_EQ(s->weekPct, 15);
  EXPECT_EQ(s->weekResetsAt, 1761202740.0);
  EXPECT_EQ(s->weekModelPct, 3);
  EXPECT_EQ(s->weekModelLabel, "Opus");
  EXPECT_EQ(s->updatedAt, 1761200000.25);
}

// The value decides, not the way it is written: 42.0 is whole and taken, 42.5 is not. 1e300 is
// whole too but does not fit 64 bits, so the range has to be checked before the conversion, which
// would otherwise be undefined. Negative numbers pass unchanged. Text cut short, or a top level
// that is not an object, gives no snapshot.
TEST(UsageSnapshotFileTest, OnlyAWholeSessionPercentMakesASnapshot) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> sessionPct;  // none: no snapshot
  };
  const Case cases[] = {
      {R"({"session_pct": 42})", 42},
      {R"({"session_pct": 42.0})", 42},
      {R"({"session_pct": -3})", -3},
      {R"({"session_pct": 42.5})", std::nullopt},
      {R"({"session_pct": "42"})", std::nullopt},
      {R"({"session_pct": true})", std::nullopt},
      {R"({"session_pct": null})", std::nullopt},
      {R"({"session_pct": 1e300})", std::nullopt},
      {R"({"week_pct": 5})", std::nullopt},
      {R"([{"session_pct": 42}])", std::nullopt},
      {R"(42)", std::nullopt},
      {R"({"session_pct": 42)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto s = parseUsageSnapshot(c.text);
    if (!c.sessionPct) {
      EXPECT_FALSE(s) << c.text;
    } else {
      ASSERT_TRUE(s) << c.text;
      EXPECT_EQ(s->sessionPct, c.sessionPct) << c.text;
    }
  }
}

// Only session_pct can cost the whole snapshot; any other bad field is dropped and its neighbours
// stay. The percentages must be whole, so 2.5 is left out, while the times may have a fraction.
// updatedAt is not optional and reads 0 both when it is missing and when it is of the wrong kind.
TEST(UsageSnapshotFileTest, EachOtherFieldIsLeftOutAloneWhenOfTheWrongKind) {
  auto only = parseUsageSnapshot(R"({"session_pct": 42})");
  ASSERT_TRUE(only);
  EXPECT_FALSE(only->sessionResetsAt);
  EXPECT_FALSE(only->weekPct);
  EXPECT_FALSE(only->weekResetsAt);
  EXPECT_FALSE(only->weekModelPct);
  EXPECT_FALSE(only->weekModelLabel);
  EXPECT_EQ(only->updatedAt, 0);

  auto mixed = parseUsageSnapshot(
      R"({"session_pct": 9, "week_pct": "15", "week_resets_at": "soon", "week_model_pct": 2.5,
          "week_model_label": 7, "session_resets_at": 1700000000, "updated_at": "now"})");
  ASSERT_TRUE(mixed);
  EXPECT_FALSE(mixed->weekPct);
  EXPECT_FALSE(mixed->weekResetsAt);
  EXPECT_FALSE(mixed->weekModelPct);
  EXPECT_FALSE(mixed->weekModelLabel);
  EXPECT_EQ(mixed->sessionResetsAt, 1700000000.0);  // an integer is a number too
  EXPECT_EQ(mixed->updatedAt, 0);
}

TEST(UsageSnapshotFileTest, TheFileIsReadBounded) {
  test::TempDir dir;
  EXPECT_FALSE(readUsageSnapshot(dir.file("usage.json")));  // missing

  dir.write("usage.json", R"({"session_pct": 12, "week_pct": 30})");
  auto s = readUsageSnapshot(dir.file("usage.json"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->weekPct, 30);

  // The text is valid JSON with a good session_pct, so its size alone can be the reason for
  // refusing it: the padding by itself fills the limit and the rest goes over it.
  std::string padded = R"({"session_pct": 12, "pad": ")" + std::string(kUsageSnapshotMaxBytes, 'x') + "\"}";
  dir.write("big.json", padded);
  EXPECT_FALSE(readUsageSnapshot(dir.file("big.json")));

  ::mkdir(dir.file("dir.json").c_str(), 0755);
  // A folder at the path counts as no snapshot, just like a missing file.
  EXPECT_FALSE(readUsageSnapshot(dir.file("dir.json")));
}

}  // namespace
}  // namespace gp
