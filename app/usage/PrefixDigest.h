#pragma once
// A running digest of a file's first bytes, kept up to date as a reader moves
// on, to tell a log written over in place from one only appended to when
// both have grown: the last bytes (LogFingerprint) and the modification time
// cannot tell an edit far before the end followed by an append. The reader
// feeds it the bytes it has just read, while they are in the cache, so
// keeping it up costs no read of its own; checking reads the whole prefix
// again, so the caller decides how often.
#include <array>
#include <cstddef>
#include <cstdint>

namespace gp {

namespace files {
class ReadOnlyFile;
}

class PrefixDigest {
 public:
  // Takes in data[0, n), the file's bytes from `at`, when `at` is where the
  // digest ends; bytes from anywhere else are left out (a later extend()
  // reads what is missing).
  void feed(std::uint64_t at, const char* data, std::size_t n);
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
  // Eight lanes of 64-bit words, a word going to the lane of its place in
  // a 64-byte block of the file: each step (xor, multiply, rotate) maps a
  // lane one to one, so a change of one word always changes the digest, and
  // the lanes do not wait on each other, so it costs a fraction of a cycle
  // a byte. Bytes of a block not yet whole wait in `tail`, so the digest
  // does not depend on how the bytes were split between feeds.
  static constexpr std::size_t kLanes = 8;
  static constexpr std::size_t kBlock = kLanes * 8;
  struct State {
    std::array<std::uint64_t, kLanes> lanes;
    std::array<unsigned char, kBlock> tail{};
    std::uint64_t end = 0;  // bytes taken in; tail holds the last end % kBlock

    bool operator==(const State& other) const;
  };
  static State seeded();
  static void take(State& state, const char* data, std::size_t n);
  // Continues `state` with `file`'s bytes up to `to`; false when a read fails
  // or the file is shorter.
  static bool digest(const files::ReadOnlyFile& file, std::uint64_t to, State& state);

  std::uint64_t end_ = 0;
  State state_ = seeded();
};

}  // namespace gp
