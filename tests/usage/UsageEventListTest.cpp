// The event list and its snapshots, and the string pool behind them.
#include <gtest/gtest.h>

#include "app/usage/StringPool.h"
#include "app/usage/UsageEventList.h"
#include "platform/foundation/BackingFile.h"
#include "tests/support/DiskTempDir.h"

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

// Events and texts in a backing file: snapshots and pointers taken before a
// move, during appends and after pages were dropped all keep reading the same
// events; where the file refuses to map, nothing may be dropped.
TEST(UsageEventList, BackedEventsAndTextsSurviveMovesAndDrops) {
  const std::size_t chunk = usage_detail::kChunkSize;
  const struct {
    const char* name;
    memory::BackingFaults faults;
    bool inFile;
  } cases[] = {{"backed", {}, true}, {"file refuses maps", {.refuseMap = true}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::DiskTempDir dir;
    if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
    auto backing = memory::BackingFile::open(dir.path(), c.faults);
    ASSERT_TRUE(backing.ok());
    UsageEventList list(*backing);
    list.expectMany();  // texts in huge blocks, which move too
    auto project = [](std::size_t i) { return "project-" + std::to_string(i % 50000); };
    auto add = [&](std::size_t i) {
      list.append({static_cast<std::int64_t>(i), "2026-03-01", "run", project(i), {}, "ttys001",
                   {}, {}, {}, {}, {}, {}});
    };
    for (std::size_t i = 0; i < chunk + 10; ++i) add(i);
    const UsageEvents early = list.snapshot();
    const UsageEvent* first = &early[0];
    const UsageEvent* inTail = &early[chunk + 3];
    list.settle();
    early.releasePages();
    for (std::size_t i = chunk + 10; i < 2 * chunk + 7; ++i) add(i);
    const UsageEvents late = list.snapshot();
    late.releasePages();
    list.settle();
    late.releasePages();
    EXPECT_EQ(list.fileBytes() > 0, c.inFile);

    EXPECT_EQ(&late[0], first);
    EXPECT_EQ(&late[chunk + 3], inTail);
    ASSERT_EQ(early.size(), chunk + 10);
    ASSERT_EQ(late.size(), 2 * chunk + 7);
    std::size_t i = 0;
    late.forEach([&](const UsageEvent& e) {
      ASSERT_EQ(e.ts(), static_cast<std::int64_t>(i));
      ASSERT_EQ(e.project(), project(i));
      ++i;
    });
    EXPECT_EQ(early[chunk + 9].ts(), static_cast<std::int64_t>(chunk + 9));
    // Interning still finds the texts kept before the drop.
    EXPECT_TRUE(list.pool().intern(project(7)).sameAs(late[7].projectText()));
  }
}

}  // namespace
}  // namespace gp
