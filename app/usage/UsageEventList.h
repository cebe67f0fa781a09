#pragma once
// The growing side of an event list: one writer appends, and snapshots taken
// at any point keep seeing exactly the events that were there when taken.
// Events live in fixed chunks of plain memory that never move; a snapshot
// shares them, so taking one costs the same whatever the length of the list.
#include <cstddef>
#include <memory>

#include "app/usage/StringPool.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class UsageEventList {
 public:
  UsageEventList();

  // Texts of appended events must come from this pool.
  StringPool& pool() { return *pool_; }
  const StringPool& pool() const { return *pool_; }
  void append(const UsageEvent& event) {
    next() = event;
    commit();
  }
  // The slot behind the last event, to be filled in place and then made part
  // of the list by commit(); no snapshot sees it before. Its old content is
  // unspecified.
  UsageEvent& next();
  void commit() { ++size_; }

  void append(const UsageEventFields& fields) { append(UsageEvent::make(fields, *pool_)); }

  std::size_t size() const { return size_; }
  UsageEvents snapshot() const;

  // Drops every event and keeps the memory they took for the next ones,
  // when no snapshot holds any of it (false otherwise, and nothing changes):
  // a reader that hands on one piece of the log at a time writes each piece
  // where the last one was. The pool stays while its texts take at most
  // `keptTextBytes`, so the texts and shared parts the pieces have in common
  // are found again; past that it starts afresh (in the same memory when
  // nothing else holds the pool).
  bool rewind(std::size_t keptTextBytes);

  // Bytes held for events (the chunks and the chunk table), texts excluded.
  std::size_t eventBytes() const;

 private:
  std::shared_ptr<usage_detail::Chunk> newChunk();

  std::shared_ptr<StringPool> pool_;
  std::shared_ptr<usage_detail::ChunkTable> chunks_;
  std::shared_ptr<unsigned char[]> largePage_;  // where the next chunks of a long list go
  std::size_t largePageUsed_ = 0;
  std::size_t size_ = 0;
  UsageEvent* tail_ = nullptr;  // the last chunk's events
};

}  // namespace gp
