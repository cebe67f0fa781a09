#pragma once
// The last bytes of a file before an offset, kept to tell an append from a
// rewrite: a log only ever appended to still holds them there, while one
// rewritten in place (copied over, truncated and written again) almost never
// does, whatever its new length. Checking costs one read.
#include <cstddef>
#include <cstdint>
#include <string>

namespace gp {

namespace files {
class ReadOnlyFile;
}

class LogFingerprint {
 public:
  static constexpr std::size_t kBytes = 256;

  // Remembers the bytes of `file` just before `offset` (one read).
  void take(const files::ReadOnlyFile& file, std::uint64_t offset);
  // Whether `file` still holds the remembered bytes where they were; true
  // when nothing is remembered. A failed read counts as a mismatch.
  bool matches(const files::ReadOnlyFile& file) const;
  void clear();

 private:
  std::uint64_t end_ = 0;  // the offset just behind bytes_
  std::string bytes_;
};

}  // namespace gp
