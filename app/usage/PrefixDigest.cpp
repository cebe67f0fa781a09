#include "app/usage/PrefixDigest.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/ReadOnlyFile.h"

namespace gp {

bool PrefixDigest::digest(const files::ReadOnlyFile& file, std::uint64_t from, std::uint64_t to, State& state) {
  constexpr std::size_t kChunk = 1 << 16;
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::vector<char> buffer(kChunk);
  for (std::uint64_t at = from; at < to;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, to - at));
    const Expected<std::size_t> got = file.readAt(at, buffer.data(), want);
    if (!got.ok() || *got == 0) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    std::size_t i = 0;
    // One byte at a time up to a whole group of lanes, then a group at a
    // time, then the rest: each byte to the lane of its offset in the file.
    for (; i < *got && (at + i) % kLanes != 0; ++i) {
      std::uint64_t& lane = state[(at + i) % kLanes];
      lane = (lane ^ bytes[i]) * kPrime;
    }
    for (; i + kLanes <= *got; i += kLanes) {
      for (std::size_t l = 0; l < kLanes; ++l) state[l] = (state[l] ^ bytes[i + l]) * kPrime;
    }
    for (; i < *got; ++i) {
      std::uint64_t& lane = state[(at + i) % kLanes];
      lane = (lane ^ bytes[i]) * kPrime;
    }
    at += *got;
  }
  return true;
}

void PrefixDigest::extend(const files::ReadOnlyFile& file, std::uint64_t offset) {
  if (offset < end_) {
    clear();
    return;
  }
  if (!digest(file, end_, offset, state_)) {
    clear();
    return;
  }
  end_ = offset;
}

bool PrefixDigest::matches(const files::ReadOnlyFile& file) const {
  if (end_ == 0) return true;
  State now = seeded();
  return digest(file, 0, end_, now) && now == state_;
}

void PrefixDigest::clear() {
  end_ = 0;
  state_ = seeded();
}

}  // namespace gp
