#pragma once
// Keeps each distinct text once, and small fixed records (the parts many
// events share) the same way. Texts and records are written into blocks that
// never move, so handles given out stay valid and can be read from any thread while
// the single writer interns more (the writer alone touches the lookup table).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/usage/InternedText.h"

namespace gp {
class StringPool {
 public:
  StringPool();
  ~StringPool();
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  InternedText intern(std::string_view text);
  // Stores the text without looking for an equal one: for texts that rarely
  // repeat, where the lookup would cost more than the copy.
  InternedText keep(std::string_view text);
  // A copy of `size` bytes, 8-byte aligned, kept once: equal records give
  // the same address. Records have their own lookup table, so a record is
  // never mistaken for a text; all records interned in one pool have one
  // size. keepRecord() stores without the lookup.
  const void* internRecord(const void* bytes, std::size_t size);
  const void* keepRecord(const void* bytes, std::size_t size);

  // Forgets every text and record and takes a new serial, keeping the
  // memory of its blocks for the texts to come: for a pool whose handles
  // no one reads any more (a reader's scratch pool), so that filling it
  // again costs no fresh pages.
  void clear();

  std::size_t count() const { return count_; }  // interned texts
  std::size_t recordCount() const { return recordCount_; }  // interned records
  // Distinct for every pool made in this process, also when a new pool takes
  // the address of a freed one.
  std::uint64_t serial() const { return serial_; }
  // Bytes held for texts (blocks) and for the lookup table.
  std::size_t textBytes() const { return textBytes_; }
  std::size_t tableBytes() const { return (slots_.size() + recordSlots_.size()) * sizeof(Slot); }

  static std::uint64_t hash(std::string_view text);

 private:
  struct Slot {
    const char* text = nullptr;
    std::uint64_t hash = 0;
  };


  const char* store(std::string_view text);
  char* storeAligned(const void* bytes, std::size_t size);
  char* newBlock(std::size_t size);
  static void grow(std::vector<Slot>& slots);

  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
  };
  std::vector<Block> blocks_;
  std::vector<std::unique_ptr<char[]>> spare_;  // blocks of the usual size a clear() left
  char* cursor_ = nullptr;
  std::size_t left_ = 0;
  static constexpr std::size_t kFirstRecordRun = 512;
  static constexpr std::size_t kLongestRecordRun = 8192;
  char* recordCursor_ = nullptr;  // where the next record goes, in a run of records only
  std::size_t recordLeft_ = 0;
  std::size_t nextRecordRun_ = kFirstRecordRun;
  std::size_t textBytes_ = 0;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::vector<Slot> recordSlots_;
  std::size_t recordCount_ = 0;
  std::uint64_t serial_;
};

}  // namespace gp
