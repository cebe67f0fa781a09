#include "app/usage/UsageEventList.h"

#include <cstdlib>
#include <new>

#include "platform/foundation/FreshPages.h"

namespace gp {

using usage_detail::Chunk;
using usage_detail::ChunkTable;
using usage_detail::kChunkBytes;
using usage_detail::kChunkSize;

UsageEventList::UsageEventList()
    : pool_(std::make_shared<StringPool>()), chunks_(std::make_shared<ChunkTable>()) {}

namespace {

// Lists longer than this many chunks take the rest in large pages.
constexpr std::size_t kSmallListChunks = 2;

}  // namespace

std::shared_ptr<Chunk> UsageEventList::newChunk() {
  // A short list (a piece of the log, a test's few events) takes plain
  // blocks, made present at once. A long one (the whole log) takes several
  // chunks to a large page: fresh memory written page by page costs the
  // read more than its decoding on a virtual machine.
  if (chunks_->size() < kSmallListChunks) {
    std::shared_ptr<unsigned char[]> block(std::make_unique_for_overwrite<unsigned char[]>(kChunkBytes));
    makePagesPresent(block.get(), kChunkBytes);
    return std::make_shared<Chunk>(std::move(block));
  }
  static_assert(kChunkBytes <= kLargePageBytes);
  if (!largePage_ || largePageUsed_ + kChunkBytes > kLargePageBytes) {
    auto* page = static_cast<unsigned char*>(allocateLargePage());
    if (!page) throw std::bad_alloc();
    largePage_ = std::shared_ptr<unsigned char[]>(page, [](unsigned char* p) { std::free(p); });
    largePageUsed_ = 0;
  }
  // Shares the page: it lives while any of its chunks does.
  std::shared_ptr<unsigned char[]> share(largePage_, largePage_.get() + largePageUsed_);
  largePageUsed_ += kChunkBytes;
  return std::make_shared<Chunk>(std::move(share));
}

UsageEvent& UsageEventList::next() {
  const std::size_t slot = size_ % kChunkSize;
  if (slot == 0) {
    const std::size_t chunk = size_ / kChunkSize;
    if (chunk == chunks_->size()) {
      // Snapshots hold the old table; give the new chunk a new table so their
      // view never changes under them.
      auto table = std::make_shared<ChunkTable>();
      table->reserve(chunks_->size() + 1);
      *table = *chunks_;
      table->push_back(newChunk());
      chunks_ = std::move(table);
    }
    // A rewound list writes again into the chunks it has.
    tail_ = (*chunks_)[chunk]->items();
  }
  // The slots after this one are fresh memory: asking for them now spares
  // the next append waiting on it (a prefetch past the chunk's end does no
  // harm).
  __builtin_prefetch(tail_ + slot + 2, 1);
  // Writing past every snapshot's end touches no event a reader can see.
  return *new (tail_ + slot) UsageEvent();
}

bool UsageEventList::rewind(std::size_t keptTextBytes) {
  if (chunks_.use_count() != 1) return false;
  for (const auto& chunk : *chunks_) {
    if (chunk.use_count() != 1) return false;
  }
  size_ = 0;
  if (pool_->textBytes() > keptTextBytes) {
    // No one else reading the pool, its memory takes the next texts.
    if (pool_.use_count() == 1) {
      pool_->clear();
    } else {
      pool_ = std::make_shared<StringPool>();
    }
  }
  return true;
}

UsageEvents UsageEventList::snapshot() const {
  return UsageEvents(chunks_, size_, pool_);
}

std::size_t UsageEventList::eventBytes() const {
  return sizeof(ChunkTable) + chunks_->capacity() * sizeof(std::shared_ptr<Chunk>) +
         chunks_->size() * kChunkBytes;
}

UsageEvents UsageEvents::of(const std::vector<UsageEventFields>& events) {
  UsageEventList list;
  for (const auto& f : events) list.append(f);
  return list.snapshot();
}

std::vector<UsageEventFields> UsageEvents::fields() const {
  std::vector<UsageEventFields> out;
  out.reserve(size_);
  forEach([&](const UsageEvent& e) { out.push_back(e.fields()); });
  return out;
}

}  // namespace gp
