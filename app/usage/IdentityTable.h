#pragma once
// A small map from text handles (InternedText::identity(), null included) to
// values, for the per-event lookups of the statistics: a handful of
// terminals, projects, days or models seen a million times. Open addressing
// in one array, so a lookup allocates nothing and touches one or two cache
// lines; entries are never removed (a value can be reset instead).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gp {

template <typename V>
class IdentityTable {
 public:
  IdentityTable() : slots_(16) {}

  // The value under `key`, made with V{} the first time.
  V& operator[](const void* key) {
    Slot* s = find(key);
    if (s->used) return s->value;
    if ((count_ + 1) * 2 > slots_.size()) {
      grow();
      s = find(key);
    }
    s->used = true;
    s->key = key;
    s->value = V{};
    ++count_;
    return s->value;
  }
  // The value under `key`, or nullptr.
  V* get(const void* key) {
    Slot* s = find(key);
    return s->used ? &s->value : nullptr;
  }
  std::size_t size() const { return count_; }

  template <typename F>
  void forEach(F&& f) const {
    for (const Slot& s : slots_) {
      if (s.used) f(s.key, s.value);
    }
  }

 private:
  struct Slot {
    const void* key = nullptr;
    V value{};
    bool used = false;
  };

  static std::size_t hash(const void* key) {
    const auto k = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((k ^ (k >> 17)) * 0x9E3779B97F4A7C15ULL >> 20);
  }
  Slot* find(const void* key) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash(key) & mask;
    while (slots_[i].used && slots_[i].key != key) i = (i + 1) & mask;
    return &slots_[i];
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.used) *find(s.key) = s;
    }
  }

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::size_t count_ = 0;
};

}  // namespace gp
