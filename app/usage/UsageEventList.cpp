#include "app/usage/UsageEventList.h"

#include <new>

namespace gp {

using usage_detail::Chunk;
using usage_detail::ChunkTable;
using usage_detail::kChunkShift;
using usage_detail::kChunkSize;

UsageEventList::UsageEventList()
    : pool_(std::make_shared<StringPool>()), chunks_(std::make_shared<ChunkTable>()) {}

void UsageEventList::append(const UsageEvent& event) {
  const std::size_t slot = size_ & (kChunkSize - 1);
  if (slot == 0 && (size_ >> kChunkShift) == chunks_->size()) {
    // Snapshots hold the old table; give the new chunk a new table so their
    // view never changes under them.
    auto table = std::make_shared<ChunkTable>();
    table->reserve(chunks_->size() + 1);
    *table = *chunks_;
    table->push_back(std::make_shared_for_overwrite<Chunk>());
    chunks_ = std::move(table);
  }
  // Writing past every snapshot's end touches no event a reader can see.
  new (chunks_->back()->items() + slot) UsageEvent(event);
  ++size_;
}

UsageEvents UsageEventList::snapshot() const {
  return UsageEvents(chunks_, size_, pool_);
}

std::size_t UsageEventList::eventBytes() const {
  return chunks_->size() * (sizeof(Chunk) + sizeof(std::shared_ptr<Chunk>)) + sizeof(ChunkTable);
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
