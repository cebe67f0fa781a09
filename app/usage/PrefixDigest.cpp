#include "app/usage/PrefixDigest.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/ReadOnlyFile.h"

namespace gp {

bool PrefixDigest::digest(const files::ReadOnlyFile& file, std::uint64_t from, std::uint64_t to,
                          std::uint64_t& state) {
  constexpr std::size_t kChunk = 1 << 16;
  std::vector<char> buffer(kChunk);
  for (std::uint64_t at = from; at < to;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, to - at));
    const Expected<std::size_t> got = file.readAt(at, buffer.data(), want);
    if (!got.ok() || *got == 0) return false;
    // FNV-1a: byte by byte, so the digest does not depend on how the bytes
    // were split between reads.
    for (std::size_t i = 0; i < *got; ++i) {
      state ^= static_cast<unsigned char>(buffer[i]);
      state *= 1099511628211ull;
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
  std::uint64_t now = kSeed;
  return digest(file, 0, end_, now) && now == state_;
}

void PrefixDigest::clear() {
  end_ = 0;
  state_ = kSeed;
}

}  // namespace gp
