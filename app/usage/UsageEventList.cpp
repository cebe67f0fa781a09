#include "app/usage/UsageEventList.h"

#include <new>

namespace gp {

using usage_detail::Chunk;
using usage_detail::ChunkTable;
using usage_detail::kChunkBytes;
using usage_detail::kChunkSize;

UsageEventList::UsageEventList()
    : pool_(std::make_shared<StringPool>()), chunks_(std::make_shared<ChunkTable>()) {}

UsageEvent& UsageEventList::next() {
  const std::size_t slot = size_ % kChunkSize;
  if (slot == 0 && size_ / kChunkSize == chunks_->size()) {
    // Snapshots hold the old table; give the new chunk a new table so their
    // view never changes under them.
    auto table = std::make_shared<ChunkTable>();
    table->reserve(chunks_->size() + 1);
    *table = *chunks_;
    table->push_back(std::make_shared<Chunk>());
    chunks_ = std::move(table);
    tail_ = chunks_->back()->items();
  }
  // Writing past every snapshot's end touches no event a reader can see.
  return *new (tail_ + slot) UsageEvent();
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
