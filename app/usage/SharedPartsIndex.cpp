#include "app/usage/SharedPartsIndex.h"

#include <algorithm>

#include "app/usage/ProbeTable.h"

namespace gp {
namespace {

inline std::uint64_t indexLoad64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// A text's first and last eight bytes and its length, each multiplied by a
// constant of the text's own, added up: the multiplications do not wait on
// each other. The middle of a long text is left out; a collision costs only
// a compare.
inline std::uint64_t textTerms(std::string_view t, std::uint64_t a, std::uint64_t b) {
  const std::size_t n = t.size();
  const std::uint64_t first = n >= 8 ? indexLoad64(t.data()) : indexLoad64(t.data()) & ((std::uint64_t{1} << (8 * n)) - 1);
  const std::uint64_t last = n > 8 ? indexLoad64(t.data() + n - 8) : 0;
  return (first ^ n) * a + last * b;
}

}  // namespace

std::uint64_t SharedPartsIndex::hashOf(const Key& k) {
  std::uint64_t h = textTerms(k.event, 0x9E3779B97F4A7C15ULL, 0xbf58476d1ce4e5b9ULL) +
                    textTerms(k.project, 0x94d049bb133111ebULL, 0xd6e8feb86659fd93ULL) +
                    (k.hasTty ? textTerms(k.tty, 0xa0761d6478bd642fULL, 0xe7037ed1a0b428dbULL) : 1) +
                    (k.hasModel ? textTerms(k.model, 0x8ebc6af09c88c6e3ULL, 0x589965cc75374cc3ULL) : 2);
  const std::uint64_t small = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.tsHigh)) << 32) |
                              (std::uint64_t{k.present} << 8) | (k.titleInLog ? 1u : 0u);
  h += small * 0x2545F4914F6CDD1DULL;
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ULL;
  return h ^ (h >> 29);
}

void SharedPartsIndex::forget(std::uint64_t poolSerial) {
  if (count_ > 0) std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
  serial_ = poolSerial;
}

void SharedPartsIndex::add(std::uint64_t hash, const usage_detail::SharedParts* record) {
  const auto filled = [](const Slot& s) { return s.record != nullptr; };
  if ((count_ + 1) * 2 > slots_.size()) probe_table::doubleSize(slots_, filled);
  const std::size_t i = probe_table::freeSlot(slots_, hash, filled);
  slots_[i] = Slot{hash, record};
  ++count_;
}

}  // namespace gp
