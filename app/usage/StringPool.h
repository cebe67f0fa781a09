#pragma once
// Keeps each distinct text once. Texts are written into large blocks that never
// move, so handles given out stay valid and can be read from any thread while
// the single writer interns more (the writer alone touches the lookup table).
// Once the texts fill a few megabytes, blocks are huge pages: faulting in
// page by page would cost more than copying the texts. With a backing file,
// every block is a 2 MiB mapped one, and once full (the open one at settle())
// it moves into the file like the event list's chunks, at the same address.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "app/usage/InternedText.h"

namespace gp {
namespace memory {
class BackingFile;
}

class StringPool {
 public:
  explicit StringPool(std::shared_ptr<memory::BackingFile> backing = nullptr);
  ~StringPool();
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  InternedText intern(std::string_view text);
  // Stores the text without looking for an equal one: for texts that rarely
  // repeat, where the lookup would cost more than the copy.
  InternedText keep(std::string_view text);

  // Many more texts are on their way: blocks ask for huge pages at once.
  void expectMany() { hugeBlocks_ = true; }

  // The writer is done for now: the open block moves into the backing file.
  void settle();
  // Drops the pages of blocks in the backing file from this process (see
  // UsageEvents::releasePages). Any thread.
  void releasePages() const;
  std::size_t fileBytes() const;

  std::size_t count() const { return count_; }
  // Distinct for every pool made in this process, also when a new pool takes
  // the address of a freed one.
  std::uint64_t serial() const { return serial_; }
  // Bytes held for texts (blocks) and for the lookup table.
  std::size_t textBytes() const { return textBytes_; }
  std::size_t tableBytes() const { return slots_.size() * sizeof(Slot); }

  static std::uint64_t hash(std::string_view text);

 private:
  struct Slot {
    const char* text = nullptr;
    std::uint64_t hash = 0;
  };

  struct Block {
    char* data;
    std::size_t size;
    bool mapped;
    bool inFile = false;
    std::uint64_t offset = 0;
  };

  const char* store(std::string_view text);
  char* newBlock(std::size_t size);
  void grow();
  void moveToFile(std::size_t block);

  std::shared_ptr<memory::BackingFile> backing_;
  // Guards blocks_ against releasePages from other threads; the writer takes
  // it only when a block is added or moved.
  mutable std::mutex blocksLock_;
  std::vector<Block> blocks_;
  std::size_t open_ = 0;  // the block short texts are written to
  char* cursor_ = nullptr;
  std::size_t left_ = 0;
  std::size_t textBytes_ = 0;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  bool hugeBlocks_ = false;
  std::uint64_t serial_;
};

}  // namespace gp
