#pragma once
// Finds the shared parts of a line in the hook's compact form straight from
// the texts as written, in one lookup: the line's kind, project, terminal and
// model are hashed as raw bytes and compared with the record's own texts, so
// a line whose record the pool already holds needs no lookup of each text
// and no hashing of the record. Compact lines hold no escapes, so the bytes
// as written are the decoded texts: a hit is the very record the pool would
// intern for them. A miss is interned the long way (UsageEvent::pack) and
// added here.
//
// Entries point into one pool; a lookup with another pool's serial forgets
// them first (the session rows' read takes a fresh pool each step).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/usage/UsageEvent.h"

namespace gp {

class SharedPartsIndex {
 public:
  // The parts of a line that make its record. Every text must have 8
  // readable bytes from its start (a line of the log is padded).
  struct Key {
    std::string_view event, project, tty, model;
    bool hasTty = false, hasModel = false;
    std::int32_t tsHigh = 0;
    std::uint8_t present = 0;  // as UsageEventParts::present
    bool titleInLog = false;
  };

  SharedPartsIndex() : slots_(kInitialSlots) {}

  static std::uint64_t hashOf(const Key& key);

  // Asks for the slot where a lookup of `hash` starts.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  // The record the pool with `poolSerial` holds for `key`, or null.
  const usage_detail::SharedParts* find(const Key& key, std::uint64_t hash, std::uint64_t poolSerial) {
    if (poolSerial != serial_) forget(poolSerial);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.record) return nullptr;
      if (s.hash == hash && matches(*s.record, key)) return s.record;
    }
  }
  // Adds the record found the long way for `key` (not spilled).
  void add(std::uint64_t hash, const usage_detail::SharedParts* record);

  std::size_t size() const { return count_; }

 private:
  static constexpr std::size_t kInitialSlots = 256;  // a power of two
  struct Slot {
    std::uint64_t hash = 0;
    const usage_detail::SharedParts* record = nullptr;
  };

  static bool sameOptional(InternedText kept, bool has, std::string_view text) {
    return kept.present() == has && (!has || sameText(kept.view(), text));
  }
  static bool matches(const usage_detail::SharedParts& r, const Key& k) {
    return r.tsHigh == k.tsHigh && r.present == k.present && r.titleInLog == k.titleInLog && !r.spilled &&
           sameText(r.event.view(), k.event) && sameText(r.project.view(), k.project) &&
           sameOptional(r.tty, k.hasTty, k.tty) && sameOptional(r.model, k.hasModel, k.model);
  }
  void forget(std::uint64_t poolSerial);

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace gp
