// The event list and its snapshots, and the string pool behind them.
#include <gtest/gtest.h>

#include "app/usage/StringPool.h"
#include "app/usage/UsageEventList.h"

namespace gp {
namespace {

UsageEventFields numbered(std::int64_t i) {
  return {i, "2026-03-01", "run", i % 2 ? "web" : "api", {}, "ttys001", {}, {}, {}, {}, {}, {}};
}

TEST(StringPool, InternsOnceAndKeepsTexts) {
  StringPool pool;
  const InternedText a = pool.intern("web");
  const InternedText b = pool.intern(std::string("w") + "eb");
  EXPECT_TRUE(a.sameAs(b));
  EXPECT_FALSE(a.sameAs(pool.intern("web ")));
  const InternedText empty = pool.intern("");
  EXPECT_TRUE(empty.present());
  EXPECT_EQ(empty.view(), "");
  EXPECT_FALSE(InternedText().present());
  // Many texts (the table grows) and one too long for a shared block.
  std::vector<InternedText> handles;
  for (int i = 0; i < 10000; ++i) handles.push_back(pool.intern("t" + std::to_string(i)));
  const std::string big(100'000, 'b');
  const InternedText bigHandle = pool.intern(big);
  for (int i = 0; i < 10000; ++i) {
    ASSERT_EQ(handles[static_cast<std::size_t>(i)].view(), "t" + std::to_string(i));
    ASSERT_TRUE(handles[static_cast<std::size_t>(i)].sameAs(pool.intern("t" + std::to_string(i))));
  }
  EXPECT_EQ(bigHandle.view(), big);
  EXPECT_TRUE(a.sameAs(pool.intern("web")));
  EXPECT_EQ(pool.count(), 10000u + 4u);
}

TEST(UsageEventList, SnapshotsAcrossChunkBoundaries) {
  UsageEventList list;
  const std::size_t chunk = usage_detail::kChunkSize;
  std::vector<UsageEvents> snaps;
  for (std::size_t i = 0; i < 3 * chunk + 5; ++i) {
    if (i == 0 || i == chunk - 1 || i == chunk || i == 2 * chunk + 1) snaps.push_back(list.snapshot());
    list.append(numbered(static_cast<std::int64_t>(i)));
  }
  const std::vector<std::size_t> sizes{0, chunk - 1, chunk, 2 * chunk + 1};
  for (std::size_t s = 0; s < snaps.size(); ++s) {
    ASSERT_EQ(snaps[s].size(), sizes[s]);
    for (std::size_t i = 0; i < snaps[s].size(); ++i) ASSERT_EQ(snaps[s][i].ts(), static_cast<std::int64_t>(i));
  }
  const UsageEvents all = list.snapshot();
  ASSERT_EQ(all.size(), 3 * chunk + 5);
  std::int64_t expect = 0;
  all.forEach([&](const UsageEvent& e) { ASSERT_EQ(e.ts(), expect++); });
  EXPECT_EQ(std::distance(all.begin(), all.end()), static_cast<std::ptrdiff_t>(all.size()));
  EXPECT_EQ(all[chunk + 1].project(), "web");
}

TEST(UsageEventList, FieldsRoundTrip) {
  const UsageEventFields f{7, "2026-03-01", "done", "web", "T", "ttys002", 1, 2, 3, 4, 5, "claude-opus-4-6"};
  const UsageEventFields bare{8, "d", "other", "p", {}, {}, {}, {}, {}, {}, {}, {}};
  const UsageEvents events = UsageEvents::of({f, bare});
  const auto back = events.fields();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].title, f.title);
  EXPECT_EQ(back[0].tty, f.tty);
  EXPECT_EQ(back[0].tok_cache_r, 4);
  EXPECT_EQ(back[0].api_calls, 5);
  EXPECT_EQ(back[0].model, f.model);
  EXPECT_FALSE(back[1].title || back[1].tty || back[1].tok_in || back[1].model);
  EXPECT_EQ(events[1].kind(), UsageKind::other);
}

}  // namespace
}  // namespace gp
