#include "app/usage/PrefixDigest.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {

constexpr std::uint64_t kSeed = 14695981039346656037ull;  // FNV-1a offset basis
constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;   // odd

inline void mixBlock(std::array<std::uint64_t, 8>& lanes, const unsigned char* block) {
  for (std::size_t l = 0; l < 8; ++l) {
    std::uint64_t w;
    std::memcpy(&w, block + 8 * l, 8);
    lanes[l] = std::rotl((lanes[l] ^ w) * kPrime, 29);
  }
}

}  // namespace

PrefixDigest::State PrefixDigest::seeded() {
  State s;
  for (std::size_t l = 0; l < kLanes; ++l) s.lanes[l] = kSeed + l;
  return s;
}

bool PrefixDigest::State::operator==(const State& other) const {
  const std::size_t held = static_cast<std::size_t>(end % kBlock);
  return end == other.end && lanes == other.lanes && std::memcmp(tail.data(), other.tail.data(), held) == 0;
}

void PrefixDigest::take(State& state, const char* data, std::size_t n) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::size_t held = static_cast<std::size_t>(state.end % kBlock);
  state.end += n;
  if (held > 0) {
    const std::size_t fill = std::min(n, kBlock - held);
    std::memcpy(state.tail.data() + held, bytes, fill);
    bytes += fill;
    n -= fill;
    if (held + fill < kBlock) return;
    mixBlock(state.lanes, state.tail.data());
  }
  for (; n >= kBlock; bytes += kBlock, n -= kBlock) mixBlock(state.lanes, bytes);
  std::memcpy(state.tail.data(), bytes, n);
}

bool PrefixDigest::digest(const files::ReadOnlyFile& file, std::uint64_t to, State& state) {
  constexpr std::size_t kChunk = 1 << 16;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
  while (state.end < to) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, to - state.end));
    const Expected<std::size_t> got = file.readAt(state.end, buffer.get(), want);
    if (!got.ok() || *got == 0) return false;
    take(state, buffer.get(), *got);
  }
  return true;
}

void PrefixDigest::feed(std::uint64_t at, const char* data, std::size_t n) {
  if (at != end_ || n == 0) return;
  take(state_, data, n);
  end_ = state_.end;
}

void PrefixDigest::extend(const files::ReadOnlyFile& file, std::uint64_t offset) {
  if (offset < end_) {
    clear();
    return;
  }
  if (!digest(file, offset, state_)) {
    clear();
    return;
  }
  end_ = offset;
}

bool PrefixDigest::matches(const files::ReadOnlyFile& file) const {
  if (end_ == 0) return true;
  State now = seeded();
  return digest(file, end_, now) && now == state_;
}

void PrefixDigest::clear() {
  end_ = 0;
  state_ = seeded();
}

}  // namespace gp
