// The digest of a log's read bytes: it must not depend on how the reads were
// split, and must notice a change of any one byte before the end it covers.
#include "app/usage/PrefixDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/foundation/ReadOnlyFile.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

std::string logText(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += "{\"n\":" + std::to_string(i) + "}\n";
  text.resize(size);
  return text;
}

TEST(PrefixDigestTest, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  test::TempDir dir;
  // Longer than one read chunk, so the groups of lanes cross its edges too.
  const std::string text = logText(70'003);
  const std::string path = dir.write("events.jsonl", text);
  auto file = files::ReadOnlyFile::open(path);
  ASSERT_TRUE(file.ok());
  const std::uint64_t splits[][4] = {{1, 9, 4'000, 70'003}, {7, 8, 65'537, 70'003}, {70'003, 0, 0, 0}};
  for (const auto& ends : splits) {
    PrefixDigest digest;
    for (std::uint64_t end : ends) {
      if (end > digest.end()) digest.extend(*file, end);
    }
    EXPECT_EQ(digest.end(), 70'003u);
    EXPECT_TRUE(digest.matches(*file)) << "split at " << ends[0];
  }
}

// What a reader feeds from memory gives the digest that reading the file
// gives; bytes fed from the wrong place are left for a later read.
TEST(PrefixDigestTest, FedPiecesGiveTheDigestOfTheFile) {
  test::TempDir dir;
  const std::string text = logText(70'003);
  auto file = files::ReadOnlyFile::open(dir.write("events.jsonl", text));
  ASSERT_TRUE(file.ok());
  for (std::size_t piece : {1u, 7u, 63u, 64u, 65u, 4'096u, 70'003u}) {
    SCOPED_TRACE(piece);
    PrefixDigest digest;
    for (std::size_t at = 0; at < text.size(); at += piece) {
      digest.feed(at, text.data() + at, std::min(piece, text.size() - at));
    }
    EXPECT_EQ(digest.end(), text.size());
    EXPECT_TRUE(digest.matches(*file));
  }
  PrefixDigest gap;
  gap.feed(0, text.data(), 100);
  gap.feed(200, text.data() + 200, 100);  // not where it ends: left out
  EXPECT_EQ(gap.end(), 100u);
  gap.extend(*file, 300);
  EXPECT_TRUE(gap.matches(*file));
  std::string changed = text;
  changed[150] = 'x';
  auto other = files::ReadOnlyFile::open(dir.write("changed.jsonl", changed));
  ASSERT_TRUE(other.ok());
  EXPECT_FALSE(gap.matches(*other));
}

TEST(PrefixDigestTest, AnyChangedByteBeforeTheEndIsNoticed) {
  test::TempDir dir;
  const std::string text = logText(5'000);
  PrefixDigest digest;
  {
    auto file = files::ReadOnlyFile::open(dir.write("events.jsonl", text));
    ASSERT_TRUE(file.ok());
    digest.extend(*file, 3'001);
  }
  // Every lane's bytes, at the start, in the middle and at the last byte
  // covered; bytes after the end do not count.
  for (std::size_t at : {0u, 1u, 6u, 7u, 8u, 1'234u, 2'999u, 3'000u, 3'001u, 4'000u}) {
    std::string changed = text;
    changed[at] = changed[at] == 'x' ? 'y' : 'x';
    auto file = files::ReadOnlyFile::open(dir.write("events.jsonl", changed));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(digest.matches(*file), at >= 3'001) << "byte " << at;
  }
}

}  // namespace
}  // namespace gp
