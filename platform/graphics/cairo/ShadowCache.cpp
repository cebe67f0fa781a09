/*
 * Keeps surfaces in a list ordered by last use, with an index from key to list node. Finding or
 * inserting puts an entry at the front, stamped with the current round, so the size limits and the
 * per-round sweep both evict from the back.
 */
#include "platform/graphics/cairo/ShadowCache.h"

namespace gp {

ShadowCache::~ShadowCache() { clear(); }

void ShadowCache::clear() {
  for (Entry& e : entries_) cairo_surface_destroy(e.surface);
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

size_t ShadowCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
  for (int32_t v : k.data) {
    h ^= static_cast<uint32_t>(v);
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

cairo_surface_t* ShadowCache::find(const Key& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node in place, so the iterator held in the index stays valid.
  entries_.splice(entries_.begin(), entries_, it->second);
  it->second->usedIn = round_;
  return it->second->surface;
}

void ShadowCache::dropUnusedSinceLastCall() {
  // Most recently used first: the unused ones are at the back.
  while (!entries_.empty() && entries_.back().usedIn < round_) {
    Entry& last = entries_.back();
    bytes_ -= last.bytes;
    cairo_surface_destroy(last.surface);
    // Must precede the pop, as the key lives in the entry.
    index_.erase(last.key);
    entries_.pop_back();
  }
  // A mask last used in round 3 survives the call ending round 3 and goes at the next.
  ++round_;
}

void ShadowCache::insert(Key key, cairo_surface_t* surface) {
  if (auto it = index_.find(key); it != index_.end()) {
    bytes_ -= it->second->bytes;
    cairo_surface_destroy(it->second->surface);
    entries_.erase(it->second);
    index_.erase(it);
  }
  size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface)) *
                 static_cast<size_t>(cairo_image_surface_get_height(surface));
  entries_.push_front({key, surface, bytes, round_});
  index_.emplace(std::move(key), entries_.begin());
  bytes_ += bytes;
  // The newest entry stays even if it alone exceeds kMaxBytes, so the caller can still paint with
  // it.
  while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
    Entry& last = entries_.back();
    bytes_ -= last.bytes;
    cairo_surface_destroy(last.surface);
    index_.erase(last.key);
    entries_.pop_back();
  }
}

}  // namespace gp
