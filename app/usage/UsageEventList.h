#pragma once
// The growing side of an event list: one writer appends, and snapshots taken
// at any point keep seeing exactly the events that were there when taken.
// Events live in fixed chunks that never move; a snapshot shares them, so
// taking one costs the same whatever the length of the list. Past the first
// few chunks (a long log), chunks ask for huge pages: faulting in a list of
// many megabytes page by page would cost more than decoding it.
//
// With a backing file, a chunk's pages move into the file once it is full,
// and the last chunk's (and the texts') at settle(): written there with one
// call each and mapped back at the same addresses. Readers can then drop
// them (UsageEvents::releasePages) and the kernel can write them out, so a
// long list costs the process only what is being read. Where the file
// refuses, the chunk stays in private memory, as without one.
#include <cstddef>
#include <memory>

#include "app/usage/StringPool.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class UsageEventList {
 public:
  // `backing` (may be null: private memory only) is shared with the pool.
  explicit UsageEventList(std::shared_ptr<memory::BackingFile> backing = nullptr);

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

  // Many more events are on their way (a long log read from its start):
  // chunks from now on ask for huge pages at once.
  void expectMany();

  // The writer is done for now (the end of a read): what is still in private
  // memory moves into the backing file. Appending may go on afterwards.
  void settle();

  std::size_t size() const { return size_; }
  UsageEvents snapshot() const;

  // Bytes held for events (the chunks' touched pages and the chunk table),
  // texts excluded.
  std::size_t eventBytes() const;
  // Bytes of events and texts whose pages live in the backing file.
  std::size_t fileBytes() const;

 private:
  void moveToFile(usage_detail::Chunk& chunk, std::size_t events);

  std::shared_ptr<memory::BackingFile> backing_;
  std::shared_ptr<StringPool> pool_;
  std::shared_ptr<usage_detail::ChunkTable> chunks_;
  std::size_t size_ = 0;
  std::size_t hugeFrom_;  // chunks at this index and later ask for huge pages
  UsageEvent* tail_ = nullptr;  // the last chunk's events
};

}  // namespace gp
