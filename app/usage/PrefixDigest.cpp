/*
 * Folds a file's leading bytes into eight lanes, 64 bytes at a time, with the remainder waiting in
 * the tail. Bytes arrive through feed() or are read by extend(), and both go through take(), so
 * either route gives the same state. matches() builds a second state from the file and compares
 * the two. Between calls end_ equals state_.end.
 */
#include "app/usage/PrefixDigest.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {

constexpr std::uint64_t kSeed = 14695981039346656037ull;  // FNV-1a offset basis
// An odd factor can be undone modulo 2^64; an even one would let different lane values merge.
constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;   // odd

inline std::uint64_t mixWord(std::uint64_t lane, const unsigned char* at) {
  std::uint64_t w;
  std::memcpy(&w, at, 8);
  return std::rotl((lane ^ w) * kPrime, 29);
}

inline void mixBlock(std::array<std::uint64_t, 8>& lanes, const unsigned char* block) {
  for (std::size_t l = 0; l < 8; ++l) lanes[l] = mixWord(lanes[l], block + 8 * l);
}

// Whole blocks of a long run, the lanes held in registers: kept in the state
// (which the bytes could alias), every step would wait on a store and a load
// of its lane.
void mixBlocks(std::array<std::uint64_t, 8>& lanes, const unsigned char* bytes, std::size_t blocks) {
  std::uint64_t l0 = lanes[0], l1 = lanes[1], l2 = lanes[2], l3 = lanes[3];
  std::uint64_t l4 = lanes[4], l5 = lanes[5], l6 = lanes[6], l7 = lanes[7];
  for (; blocks > 0; --blocks, bytes += 64) {
    l0 = mixWord(l0, bytes);
    l1 = mixWord(l1, bytes + 8);
    l2 = mixWord(l2, bytes + 16);
    l3 = mixWord(l3, bytes + 24);
    l4 = mixWord(l4, bytes + 32);
    l5 = mixWord(l5, bytes + 40);
    l6 = mixWord(l6, bytes + 48);
    l7 = mixWord(l7, bytes + 56);
  }
  lanes = {l0, l1, l2, l3, l4, l5, l6, l7};
}

}  // namespace

PrefixDigest::State PrefixDigest::seeded() {
  State s;
  for (std::size_t l = 0; l < kLanes; ++l) s.lanes[l] = kSeed + l;
  return s;
}

bool PrefixDigest::State::operator==(const State& other) const {
  // Only the first end % 64 tail bytes count: what lies behind them is left from earlier blocks
  // and depends on how the input was split.
  const std::size_t held = static_cast<std::size_t>(end % kBlock);
  return end == other.end && lanes == other.lanes && std::memcmp(tail.data(), other.tail.data(), held) == 0;
}

// With 60 bytes held and n = 100, 4 bytes complete the tail's block, one block is mixed straight
// from the input and 32 bytes go to the tail, which agrees with end = 160.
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
  mixBlocks(state.lanes, bytes, n / kBlock);
  bytes += n / kBlock * kBlock;
  n %= kBlock;
  std::memcpy(state.tail.data(), bytes, n);
}

bool PrefixDigest::digest(const files::ReadOnlyFile& file, std::uint64_t to, State& state) {
  constexpr std::size_t kChunk = 1 << 16;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
  while (state.end < to) {
    // Stops exactly at `to`, since bytes appended behind it would change the result.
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
  // Bytes already mixed in cannot be taken out again, so a smaller offset empties the digest.
  if (offset < end_) {
    clear();
    return;
  }
  // state_ advances in place, so after a failed read it may be ahead of end_; clear() brings both
  // back to zero.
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
