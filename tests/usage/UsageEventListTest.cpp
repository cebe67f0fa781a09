// The event list and its snapshots, and the string pool behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// A long list takes its later chunks several to a large page: snapshots
// across every kind of boundary see their events, also once the list is gone.
TEST(UsageEventList, SnapshotsAcrossChunkBoundaries) {
  const std::size_t chunk = usage_detail::kChunkSize;
  const std::size_t total = 9 * chunk + 5;  // two plain chunks, then two large pages' worth
  std::vector<UsageEvents> snaps;
  UsageEvents all;
  {
    UsageEventList list;
    for (std::size_t i = 0; i < total; ++i) {
      if (i == 0 || i == chunk - 1 || i == chunk || i == 2 * chunk + 1 || i == 8 * chunk + 1) {
        snaps.push_back(list.snapshot());
      }
      list.append(numbered(static_cast<std::int64_t>(i)));
    }
    all = list.snapshot();
  }
  const std::vector<std::size_t> sizes{0, chunk - 1, chunk, 2 * chunk + 1, 8 * chunk + 1};
  for (std::size_t s = 0; s < snaps.size(); ++s) {
    ASSERT_EQ(snaps[s].size(), sizes[s]);
    for (std::size_t i = 0; i < snaps[s].size(); ++i) ASSERT_EQ(snaps[s][i].ts(), static_cast<std::int64_t>(i));
  }
  ASSERT_EQ(all.size(), total);
  std::int64_t expect = 0;
  all.forEach([&](const UsageEvent& e) { ASSERT_EQ(e.ts(), expect++); });
  EXPECT_EQ(std::distance(all.begin(), all.end()), static_cast<std::ptrdiff_t>(all.size()));
  EXPECT_EQ(all[chunk + 1].project(), "web");
}

// A reader's piece list is written again where its last piece was, but only
// once no snapshot holds that memory; pieces longer and shorter than a chunk
// read back whole, and the pool stays up to its bound.
TEST(UsageEventList, RewindsOnlyWhatNoSnapshotHolds) {
  const std::size_t chunk = usage_detail::kChunkSize;
  UsageEventList list;
  std::int64_t next = 0;
  for (const std::size_t piece : {chunk + 3, std::size_t{5}, 2 * chunk + 1, std::size_t{2}}) {
    const std::int64_t first = next;
    for (std::size_t i = 0; i < piece; ++i) list.append(numbered(next++));
    {
      const UsageEvents held = list.snapshot();
      ASSERT_EQ(held.size(), piece);
      std::int64_t expect = first;
      held.forEach([&](const UsageEvent& e) { ASSERT_EQ(e.ts(), expect++); });
      EXPECT_EQ(held[piece - 1].project(), next % 2 ? "api" : "web");
      EXPECT_FALSE(list.rewind(std::size_t{1} << 30));
      EXPECT_EQ(list.size(), piece);
      // What the snapshot sees stays as it was.
      EXPECT_EQ(held[0].ts(), first);
    }
    const std::shared_ptr<const void> pool = list.snapshot().textOwner();
    ASSERT_TRUE(list.rewind(std::size_t{1} << 30));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.snapshot().textOwner(), pool);
  }
  // Past the bound, the next piece takes a fresh pool; texts handed out stay.
  list.append(numbered(1));
  const std::shared_ptr<const void> old = list.snapshot().textOwner();
  const std::string_view project = list.snapshot()[0].project();
  ASSERT_TRUE(list.rewind(0));
  EXPECT_NE(list.snapshot().textOwner(), old);
  list.append(numbered(2));
  EXPECT_EQ(list.snapshot()[0].project(), "api");
  EXPECT_EQ(project, "web");
  // With no one else holding the pool, it starts afresh in its own memory:
  // another serial, so no cache takes its old handles for new ones.
  const std::uint64_t serial = list.pool().serial();
  const void* before = list.snapshot().textOwner().get();
  ASSERT_TRUE(list.rewind(0));
  EXPECT_EQ(list.snapshot().textOwner().get(), before);
  EXPECT_NE(list.pool().serial(), serial);
  EXPECT_EQ(list.pool().count(), 0u);
  for (std::int64_t i = 0; i < 3; ++i) list.append(numbered(i));
  EXPECT_EQ(list.snapshot()[1].project(), "web");
  EXPECT_EQ(list.snapshot()[2].project(), "api");
  EXPECT_TRUE(list.snapshot()[0].projectText().sameAs(list.snapshot()[2].projectText()));
}

// A cleared pool keeps its blocks for the texts to come and forgets the old
// ones: the same texts interned again are kept anew, once each.
TEST(StringPool, ClearedPoolKeepsTextsAnew) {
  StringPool pool;
  const std::uint64_t serial = pool.serial();
  for (int round = 0; round < 2; ++round) {
    std::vector<InternedText> handles;
    for (int i = 0; i < 20000; ++i) handles.push_back(pool.intern("text " + std::to_string(i)));
    const std::string big(100'000, 'b');
    EXPECT_EQ(pool.intern(big).view(), big);
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(handles[static_cast<std::size_t>(i)].view(), "text " + std::to_string(i));
      ASSERT_TRUE(handles[static_cast<std::size_t>(i)].sameAs(pool.intern("text " + std::to_string(i))));
    }
    EXPECT_EQ(pool.count(), 20001u);
    const std::uint64_t record[2] = {1, 2};
    EXPECT_EQ(pool.internRecord(record, sizeof record), pool.internRecord(record, sizeof record));
    EXPECT_EQ(pool.recordCount(), 1u);
    pool.clear();
    EXPECT_EQ(pool.count(), 0u);
    EXPECT_EQ(pool.recordCount(), 0u);
    EXPECT_EQ(pool.textBytes(), 0u);
  }
  EXPECT_NE(pool.serial(), serial);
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

// Time stamps keep every bit, whatever their upper half: around the 32-bit
// edges, before 1970 and at the ends of the range.
TEST(UsageEvent, KeepsEveryTimeStampExactly) {
  const std::int64_t cases[] = {0,          1,          0x7FFFFFFF,  0x80000000,       0xFFFFFFFF,
                                0x100000000, -1,        -0x80000000, -0x100000001LL,   1767225600,
                                INT64_MAX,   INT64_MIN};
  UsageEventList list;
  for (std::int64_t ts : cases) list.append(UsageEventFields{ts, "d", "run", "p", {}, "t", {}, {}, {}, {}, {}, {}});
  const UsageEvents events = list.snapshot();
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(events[i].ts(), cases[i]) << i;
    EXPECT_EQ(events[i].fields().ts, cases[i]) << i;
  }
}

// What events have in common is kept once per combination of event,
// project, terminal, model and present counts: a long log over many days adds
// no such records, and each event still reads its own day, title and counts.
TEST(UsageEvent, SharedPartsAreKeptOncePerCombination) {
  UsageEventList list;
  const char* projects[] = {"web", "api"};
  const char* ttys[] = {"ttys001", "ttys002", "ttys003"};
  std::int64_t ts = 1767225600;
  for (int day = 0; day < 400; ++day) {
    for (int k = 0; k < 6; ++k, ts += 600) {
      const std::string date = "day" + std::to_string(day);
      const std::string title = "task " + std::to_string(day * 6 + k);
      list.append(UsageEventFields{ts, date, "run", projects[k % 2], title, ttys[k % 3], {}, {}, {}, {}, {}, {}});
      list.append(UsageEventFields{ts + 60, date, "done", projects[k % 2], title, ttys[k % 3], k, 2 * k, {}, {},
                                   1, "claude-opus-4-6"});
    }
  }
  // 2 kinds × 6 (project, terminal) pairs.
  EXPECT_EQ(list.pool().recordCount(), 12u);
  const UsageEvents events = list.snapshot();
  ASSERT_EQ(events.size(), 400u * 12u);
  for (std::size_t i = 0; i < events.size(); i += 37) {
    const int task = static_cast<int>(i / 2);
    const int day = task / 6, k = task % 6;
    const UsageEvent& e = events[i];
    EXPECT_EQ(e.date(), "day" + std::to_string(day)) << i;
    EXPECT_EQ(e.title(), "task " + std::to_string(task)) << i;
    EXPECT_EQ(e.project(), projects[k % 2]) << i;
    EXPECT_EQ(e.tty(), ttys[k % 3]) << i;
    EXPECT_EQ(e.isDone(), i % 2 == 1) << i;
    EXPECT_EQ(e.tok_out(), i % 2 ? std::optional<std::int64_t>(2 * k) : std::nullopt) << i;
    EXPECT_TRUE(e.projectText().sameAs(events[static_cast<std::size_t>(k % 2) * 2].projectText())) << i;
  }
}

// Whatever an event holds, it reads back exactly: titles and days kept near
// their shared parts or far from them (a text of a few megabytes gets a
// block of its own, mapped elsewhere), absent or empty titles, and counts
// within 32 bits or beyond them, negative ones included.
TEST(UsageEvent, ReadsBackEveryTitleDayAndCount) {
  const std::string far(4 << 20, 'f');
  struct Case {
    std::optional<std::string> title;
    std::string date;
    std::optional<std::int64_t> tokIn;
  };
  const Case cases[] = {
      {"short", "2026-03-01", 1},
      {std::nullopt, "2026-03-02", 2},
      {"", "2026-03-03", std::nullopt},
      {far, "2026-03-04", 3},
      {"wide", "2026-03-05", -5},
      {far + "x", far + "d", INT64_MAX},
      {"after", "2026-03-06", 0xFFFFFFFFLL},
  };
  UsageEventList list;
  for (const Case& c : cases) {
    list.append(UsageEventFields{10, c.date, "done", "p", c.title, "t", c.tokIn, {}, {}, {}, 7, "m"});
  }
  const UsageEvents events = list.snapshot();
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const UsageEvent& e = events[i];
    EXPECT_EQ(e.title(), cases[i].title) << i;
    EXPECT_EQ(e.titleText().present(), cases[i].title.has_value()) << i;
    EXPECT_EQ(e.date(), cases[i].date) << i;
    EXPECT_EQ(e.tok_in(), cases[i].tokIn) << i;
    EXPECT_EQ(e.api_calls(), 7) << i;
    EXPECT_EQ(e.model(), "m") << i;
    EXPECT_EQ(e.fields().title, cases[i].title) << i;
  }
  // Equal interned texts keep one identity, near or far.
  EXPECT_TRUE(events[0].projectText().sameAs(events[5].projectText()));
  EXPECT_TRUE(events[3].titleText().sameAs(list.pool().intern(far)));
}

}  // namespace
}  // namespace gp
