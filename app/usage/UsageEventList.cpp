#include "app/usage/UsageEventList.h"

#include <algorithm>
#include <new>
#include <optional>

#include "platform/foundation/BackingFile.h"
#include "platform/foundation/MappedBlock.h"

namespace gp {

using usage_detail::Chunk;
using usage_detail::ChunkTable;
using usage_detail::kChunkBytes;
using usage_detail::kChunkSize;

namespace {

// The first chunks (some 60,000 events) use small pages, so a short log costs
// only the pages its events touch.
constexpr std::size_t kSmallPageChunks = 3;
constexpr std::size_t kSmallPage = 4096;

static_assert(kChunkBytes == memory::BackingFile::kSlotBytes);

std::shared_ptr<Chunk> newChunk(bool hugePages) {
  void* block = memory::mapBlock(kChunkBytes, hugePages);
  if (!block) throw std::bad_alloc();
  return std::make_shared<Chunk>(block);
}

}  // namespace

namespace usage_detail {
Chunk::~Chunk() {
  memory::unmapBlock(bytes, kChunkBytes);
  if (inFile.load(std::memory_order_relaxed)) file->discard(offset);
}
}  // namespace usage_detail

UsageEventList::UsageEventList(std::shared_ptr<memory::BackingFile> backing)
    : backing_(std::move(backing)),
      pool_(std::make_shared<StringPool>(backing_)),
      chunks_(std::make_shared<ChunkTable>()),
      hugeFrom_(kSmallPageChunks) {}

void UsageEventList::moveToFile(Chunk& chunk, std::size_t events) {
  if (!backing_ || chunk.inFile.load(std::memory_order_relaxed)) return;
  // A full chunk is only walked; the last one is still appended to.
  const auto reads = events == kChunkSize ? memory::BackingFile::Reads::whole : memory::BackingFile::Reads::touched;
  const std::optional<std::uint64_t> offset = backing_->adopt(chunk.bytes, events * sizeof(UsageEvent), reads);
  if (!offset) return;
  chunk.file = backing_;
  chunk.offset = *offset;
  chunk.inFile.store(true, std::memory_order_release);
}

void UsageEventList::settle() {
  if (!chunks_->empty()) moveToFile(*chunks_->back(), size_ - (chunks_->size() - 1) * kChunkSize);
  pool_->settle();
}

std::size_t UsageEventList::fileBytes() const {
  std::size_t bytes = pool_->fileBytes();
  for (const auto& chunk : *chunks_) {
    if (chunk->inFile.load(std::memory_order_relaxed)) bytes += kChunkBytes;
  }
  return bytes;
}

void UsageEventList::expectMany() {
  hugeFrom_ = std::min(hugeFrom_, chunks_->size());
  pool_->expectMany();
}

UsageEvent& UsageEventList::next() {
  const std::size_t slot = size_ % kChunkSize;
  if (slot == 0 && size_ / kChunkSize == chunks_->size()) {
    // Snapshots hold the old table; give the new chunk a new table so their
    // view never changes under them.
    // The full chunk will not change again.
    if (!chunks_->empty()) moveToFile(*chunks_->back(), kChunkSize);
    auto table = std::make_shared<ChunkTable>();
    table->reserve(chunks_->size() + 1);
    *table = *chunks_;
    table->push_back(newChunk(chunks_->size() >= hugeFrom_));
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
  std::size_t bytes = sizeof(ChunkTable) + chunks_->capacity() * sizeof(std::shared_ptr<Chunk>);
  if (chunks_->empty()) return bytes;
  const std::size_t full = chunks_->size() - 1;
  const std::size_t lastBytes = (size_ - full * kChunkSize) * sizeof(UsageEvent);
  const std::size_t page = full >= hugeFrom_ ? memory::kHugePage : kSmallPage;
  return bytes + full * kChunkBytes + (lastBytes + page - 1) / page * page;
}

UsageEvents UsageEvents::of(const std::vector<UsageEventFields>& events) {
  UsageEventList list;
  for (const auto& f : events) list.append(f);
  return list.snapshot();
}

template <typename F>
void UsageEvents::forEachChunkInFile(F&& f) const {
  if (!chunks_) return;
  const std::size_t used = (size_ + kChunkSize - 1) / kChunkSize;
  for (std::size_t c = 0; c < used && c < chunks_->size(); ++c) {
    const Chunk& chunk = *(*chunks_)[c];
    if (chunk.inFile.load(std::memory_order_acquire)) f(chunk, std::min(kChunkSize, size_ - c * kChunkSize));
  }
}

void UsageEvents::releasePages() const {
  forEachChunkInFile([](const Chunk& chunk, std::size_t) { memory::BackingFile::release(chunk.bytes); });
  if (pool_) pool_->releasePages();
}

void UsageEvents::mapPagesIn() const {
  forEachChunkInFile([](const Chunk& chunk, std::size_t events) {
    memory::BackingFile::mapIn(chunk.bytes, events * sizeof(UsageEvent));
  });
}

std::vector<UsageEventFields> UsageEvents::fields() const {
  std::vector<UsageEventFields> out;
  out.reserve(size_);
  forEach([&](const UsageEvent& e) { out.push_back(e.fields()); });
  return out;
}

}  // namespace gp
