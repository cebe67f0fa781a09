#pragma once
// A read-only snapshot of an event list: what a caller of the log reader gets.
// Copying it is cheap and it never changes, whatever the list it came from does
// afterwards; it keeps its events and their texts alive on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/usage/UsageEvent.h"

namespace gp {

class LoggedTitles;
class StringPool;

namespace usage_detail {
// Events live in fixed chunks of plain memory, left uninitialised: events are
// constructed one by one as they are appended, and only those are ever read.
// A chunk never moves, so snapshots share it and pointers to events stay valid.
// A power of two, so finding an event's chunk is a shift (320 KiB a chunk).
inline constexpr std::size_t kChunkSize = std::size_t{1} << 13;
inline constexpr std::size_t kChunkBytes = kChunkSize * sizeof(UsageEvent);
// A chunk's memory: its own block, or a share of a large page that holds
// several chunks (UsageEventList, for long lists), kept alive by any chunk in it.
struct Chunk {
  explicit Chunk(std::shared_ptr<unsigned char[]> memory) : bytes(std::move(memory)) {}
  UsageEvent* items() { return std::launder(reinterpret_cast<UsageEvent*>(bytes.get())); }
  const UsageEvent* items() const {
    return std::launder(reinterpret_cast<const UsageEvent*>(bytes.get()));
  }
  std::shared_ptr<unsigned char[]> bytes;
};
static_assert(std::is_trivially_copyable_v<UsageEvent> &&
              std::is_trivially_destructible_v<UsageEvent>);
using ChunkTable = std::vector<std::shared_ptr<Chunk>>;
}  // namespace usage_detail

class UsageEvents {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = UsageEvent;
    using difference_type = std::ptrdiff_t;
    using pointer = const UsageEvent*;
    using reference = const UsageEvent&;

    const_iterator() = default;
    reference operator*() const { return (*owner_)[index_]; }
    pointer operator->() const { return &(*owner_)[index_]; }
    reference operator[](difference_type n) const { return (*owner_)[index_ + n]; }
    const_iterator& operator++() { ++index_; return *this; }
    const_iterator operator++(int) { auto t = *this; ++index_; return t; }
    const_iterator& operator--() { --index_; return *this; }
    const_iterator operator--(int) { auto t = *this; --index_; return t; }
    const_iterator& operator+=(difference_type n) { index_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { index_ -= n; return *this; }
    friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
    friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
    friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    friend class UsageEvents;
    const_iterator(const UsageEvents* owner, std::size_t index) : owner_(owner), index_(index) {}
    const UsageEvents* owner_ = nullptr;
    std::size_t index_ = 0;
  };

  UsageEvents() = default;
  // A standalone list built from plain values (tests, tools).
  static UsageEvents of(const std::vector<UsageEventFields>& events);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const UsageEvent& operator[](std::size_t i) const {
    return (*chunks_)[i / usage_detail::kChunkSize]->items()[i % usage_detail::kChunkSize];
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  // Visits the events in order, a chunk at a time (the fast way to walk them).
  template <typename F>
  void forEach(F&& f) const {
    forEachIn(0, size_, f);
  }
  // The same for the events [first, last).
  template <typename F>
  void forEachIn(std::size_t first, std::size_t last, F&& f) const {
    if (last > size_) last = size_;
    std::size_t c = first / usage_detail::kChunkSize;
    std::size_t i = first % usage_detail::kChunkSize;
    for (std::size_t at = first; at < last; ++c, i = 0) {
      const UsageEvent* items = std::as_const(*(*chunks_)[c]).items();
      const std::size_t n = std::min(usage_detail::kChunkSize - i, last - at);
      for (std::size_t k = 0; k < n; ++k) f(items[i + k]);
      at += n;
    }
  }

  std::vector<UsageEventFields> fields() const;

  // The owner of the events' texts: hold it to keep views of them valid
  // after this snapshot is gone.
  std::shared_ptr<const void> textOwner() const { return pool_; }

  // Where the events' titles are read back from, for a snapshot whose titles
  // stayed in the log (null otherwise); its events' title() and fields() then
  // carry no title.
  const LoggedTitles* loggedTitles() const { return loggedTitles_.get(); }
  void setLoggedTitles(std::shared_ptr<const LoggedTitles> titles) { loggedTitles_ = std::move(titles); }

 private:
  friend class UsageEventList;
  UsageEvents(std::shared_ptr<const usage_detail::ChunkTable> chunks, std::size_t size,
              std::shared_ptr<const StringPool> pool)
      : chunks_(std::move(chunks)), size_(size), pool_(std::move(pool)) {}

  std::shared_ptr<const usage_detail::ChunkTable> chunks_;
  std::size_t size_ = 0;
  std::shared_ptr<const StringPool> pool_;
  std::shared_ptr<const LoggedTitles> loggedTitles_;
};

}  // namespace gp
