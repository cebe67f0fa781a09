#pragma once
// Remembers recently seen texts of one field of the log, so that most lines
// find their handles without a lookup in the pool's table. Direct-mapped: a
// text has one slot, and a newer text in that slot replaces the older one.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/usage/InternedText.h"

namespace gp {

class TextCache {
 public:
  explicit TextCache(unsigned slotBits) : slots_(std::size_t{1} << slotBits), shift_(64 - slotBits) {}

  // The cached handle equal to `text`, else the one `make(text)` gives (then
  // cached). Handles of another pool are forgotten first.
  template <typename Make>
  InternedText get(std::string_view text, std::uint64_t poolSerial, Make&& make) {
    if (poolSerial != serial_) {
      for (InternedText& s : slots_) s = InternedText();
      serial_ = poolSerial;
    }
    InternedText& slot = slots_[slotOf(text)];
    if (slot.present() && sameText(slot.view(), text)) return slot;
    slot = make(text);
    return slot;
  }

 private:
  // A few bytes suffice to tell apart the texts of one field (terminal
  // numbers, days, project names); loading whole words would stall on short
  // texts.
  std::size_t slotOf(std::string_view text) const {
    const std::size_t n = text.size();
    std::uint64_t h = n;
    if (n > 0) {
      const auto* p = reinterpret_cast<const unsigned char*>(text.data());
      h = (h << 8) ^ p[0];
      h = (h << 8) ^ p[n / 2];
      h = (h << 8) ^ p[n - 1];
      h = (h << 8) ^ p[n > 1 ? n - 2 : 0];
      h = (h << 8) ^ p[n > 3 ? n - 4 : 0];
    }
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ULL) >> shift_);
  }

  std::vector<InternedText> slots_;
  unsigned shift_;
  std::uint64_t serial_ = 0;
};

}  // namespace gp
