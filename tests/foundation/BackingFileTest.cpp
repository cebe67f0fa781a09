// Blocks of memory moved into an unnamed file in a private folder: the folder
// checks, the move keeping addresses and bytes, pages leaving the process on
// release and coming back intact, and the failures that leave a block alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/BackingFile.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MappedBlock.h"
#include "tests/support/DiskTempDir.h"

namespace gp::memory {
namespace {

constexpr std::size_t kSlot = BackingFile::kSlotBytes;

// Resident kilobytes of the mapping that starts at `start`, from smaps.
long residentKb(const void* start) {
  std::ifstream in("/proc/self/smaps");
  std::ostringstream want;
  want << std::hex << reinterpret_cast<std::uintptr_t>(start) << "-";
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos &&
        line.find(':') > line.find(' ')) {
      inside = line.rfind(want.str(), 0) == 0;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      return std::atol(line.c_str() + 4);
    }
  }
  return -1;
}

struct Block {
  Block() : data(static_cast<unsigned char*>(mapBlock(kSlot, false))) {}
  ~Block() { unmapBlock(data, kSlot); }
  void fill(unsigned seed, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>((i * 31 + seed) >> 3);
  }
  bool holds(unsigned seed, std::size_t bytes) const {
    for (std::size_t i = 0; i < bytes; ++i) {
      if (data[i] != static_cast<unsigned char>((i * 31 + seed) >> 3)) return false;
    }
    return true;
  }
  unsigned char* data;
};

TEST(BackingFile, OnlyARealPrivateFolderOfOursIsUsed) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  const std::string open = dir.file("open");
  const std::string real = dir.file("real");
  ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(real.c_str(), dir.file("link").c_str()), 0);
  const struct {
    std::string folder;
    bool usable;
  } cases[] = {{real, true}, {open, false}, {dir.file("link"), false}, {dir.file("missing"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(BackingFile::open(c.folder).ok(), c.usable);
  }

  // The file has no name: nothing appears in the folder, and only we may open it.
  auto file = BackingFile::open(real);
  ASSERT_TRUE(file.ok());
  struct stat st {};
  ASSERT_EQ(::fstat((*file)->descriptor(), &st), 0);
  EXPECT_EQ(st.st_nlink, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(files::listDir(real)->empty());

  // A file system held in memory would only hide the pages.
  const std::string inMemory = "/dev/shm/gp-backing-" + std::to_string(::getpid());
  if (::mkdir(inMemory.c_str(), 0700) == 0) {
    EXPECT_FALSE(BackingFile::open(inMemory).ok());
    ::rmdir(inMemory.c_str());
  }
}

TEST(BackingFile, MovedBlockKeepsAddressAndBytesAndItsPagesCanLeave) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  auto file = BackingFile::open(dir.path());
  ASSERT_TRUE(file.ok());
  Block block;
  const std::size_t used = kSlot / 2 + 123;
  block.fill(7, used);
  const std::optional<std::uint64_t> offset = (*file)->adopt(block.data, used);
  ASSERT_TRUE(offset);
  EXPECT_TRUE(block.holds(7, used));

  // Writes after the move go to the file.
  std::memcpy(block.data + used, "tail", 4);
  char back[4] = {};
  ASSERT_EQ(::pread((*file)->descriptor(), back, 4, static_cast<off_t>(*offset + used)), 4);
  EXPECT_EQ(std::memcmp(back, "tail", 4), 0);

  EXPECT_GT(residentKb(block.data), 1000);
  BackingFile::release(block.data);
  EXPECT_EQ(residentKb(block.data), 0);
  EXPECT_TRUE(block.holds(7, used));
  EXPECT_EQ(std::memcmp(block.data + used, "tail", 4), 0);
}

TEST(BackingFile, TouchingOneByteBringsBackOnlyThePagesAroundIt) {
  // A later read of one event, or one event appended past the written part,
  // must not map the whole megabyte written in one go.
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  auto file = BackingFile::open(dir.path());
  ASSERT_TRUE(file.ok());
  Block block;
  const std::size_t used = kSlot / 2 + 123;
  block.fill(3, used);
  ASSERT_TRUE((*file)->adopt(block.data, used, BackingFile::Reads::touched));
  BackingFile::release(block.data);
  ASSERT_EQ(residentKb(block.data), 0);

  volatile unsigned char read = block.data[kSlot / 4 + 100];
  (void)read;
  EXPECT_LE(residentKb(block.data), 64);
  block.data[used + 10] = 1;
  EXPECT_LE(residentKb(block.data), 128);
  EXPECT_TRUE(block.holds(3, used));
}

TEST(BackingFile, ADiscardedRangeIsReusedWithTheNewBlocksBytes) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  auto file = BackingFile::open(dir.path());
  ASSERT_TRUE(file.ok());
  std::uint64_t first = 0;
  {
    Block a;
    a.fill(1, kSlot);
    first = *(*file)->adopt(a.data, kSlot);
    Block b;
    b.fill(2, kSlot);
    EXPECT_NE(*(*file)->adopt(b.data, kSlot), first);
  }
  (*file)->discard(first);
  Block c;
  c.fill(3, 100);
  EXPECT_EQ((*file)->adopt(c.data, 100), first);
  BackingFile::release(c.data);
  EXPECT_TRUE(c.holds(3, 100));
  // Past what was written, the range reads as zero, not as the old block.
  EXPECT_EQ(c.data[kSlot - 1], 0);
}

TEST(BackingFile, ARefusedMoveLeavesTheBlockAlone) {
  test::DiskTempDir dir;
  if (!dir.unnamedFiles()) GTEST_SKIP() << "this file system makes no unnamed files";
  EXPECT_FALSE(BackingFile::open(dir.path(), {.refuseOpen = true}).ok());
  auto file = BackingFile::open(dir.path(), {.refuseMap = true});
  ASSERT_TRUE(file.ok());
  Block block;
  block.fill(5, kSlot);
  EXPECT_FALSE((*file)->adopt(block.data, kSlot));
  EXPECT_TRUE(block.holds(5, kSlot));
}

}  // namespace
}  // namespace gp::memory
