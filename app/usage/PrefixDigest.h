#pragma once
// A running digest of a file's first bytes, kept up to date as a reader moves
// on, to tell a log written over in place from one only appended to when
// both have grown: the last bytes (LogFingerprint) and the modification time
// cannot tell an edit far before the end followed by an append. Checking
// reads the whole prefix again, so the caller decides how often.
#include <array>
#include <cstddef>
#include <cstdint>

namespace gp {

namespace files {
class ReadOnlyFile;
}

class PrefixDigest {
 public:
  // Takes in the bytes of `file` from where the digest ends to `offset`;
  // a failed read forgets everything (the next check then passes, and the
  // caller's other checks stand).
  void extend(const files::ReadOnlyFile& file, std::uint64_t offset);
  // Whether `file`'s first bytes still give the digest; true when it covers
  // nothing. A failed read counts as a mismatch.
  bool matches(const files::ReadOnlyFile& file) const;
  void clear();
  std::uint64_t end() const { return end_; }

 private:
  // FNV-1a in eight lanes, a byte going to the lane of its offset modulo
  // eight: the lanes' multiplications do not wait on each other, so a check
  // of a long log costs about a cycle a byte, and the digest still does not
  // depend on how the bytes were split between reads.
  static constexpr std::size_t kLanes = 8;
  using State = std::array<std::uint64_t, kLanes>;
  static constexpr std::uint64_t kSeed = 14695981039346656037ull;  // FNV-1a offset basis
  static constexpr State seeded() {
    State s{};
    for (std::uint64_t& lane : s) lane = kSeed;
    return s;
  }
  // Digest of `file`'s bytes [from, to) continued from `state`; none when a
  // read fails or the file is shorter.
  static bool digest(const files::ReadOnlyFile& file, std::uint64_t from, std::uint64_t to, State& state);

  std::uint64_t end_ = 0;
  State state_ = seeded();
};

}  // namespace gp
