#pragma once
// Private to the graphics floor: blurred shadow masks kept between frames.
// A shadow depends only on its shape as placed on the device pixel grid and
// on its blur, so an unchanged card casts the same mask frame after frame.
// Small pictures of fading and looping layers are kept here too
// (KeptPicture.h), their keys set apart by their first word.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace gp {

class ShadowCache {
 public:
  static constexpr size_t kMaxEntries = 512;
  static constexpr size_t kMaxBytes = 64u << 20;

  struct Key {
    std::vector<int32_t> data;
    bool operator==(const Key&) const = default;
  };

  ShadowCache() = default;
  ~ShadowCache();
  ShadowCache(const ShadowCache&) = delete;
  ShadowCache& operator=(const ShadowCache&) = delete;

  // A borrowed reference, valid until the next insert; null when absent.
  cairo_surface_t* find(const Key& key);
  // Takes ownership of `surface`; the least recently used masks go first.
  void insert(Key key, cairo_surface_t* surface);
  size_t size() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }
  // Lets every mask go.
  void clear();
  // Lets go of the masks neither found nor inserted since the last call (a
  // scroll's cards that went by, a preview no longer shown); those frames
  // still use stay. The first call drops those unused since the cache began.
  void dropUnusedSinceLastCall();

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    cairo_surface_t* surface;
    size_t bytes;
    uint64_t usedIn;  // the round of calls to dropUnusedSinceLastCall it was last used in
  };
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  size_t bytes_ = 0;
  uint64_t round_ = 0;
};

}  // namespace gp
