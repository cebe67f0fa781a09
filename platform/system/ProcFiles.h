#pragma once
// Small readers for the kernel's process files. Those files report a size of 0
// and can vanish between open and read when their process exits, so every read
// is bounded by a cap and every failure comes back as an error value.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp::procfs {

struct BoundedText {
  std::string data;
  bool truncated = false;  // the file held more than the cap
};

// Reads at most `cap` bytes of a file, without blocking.
Expected<BoundedText> readBounded(const std::string& path, std::size_t cap);

// The target of a symbolic link, however long (up to a generous cap).
Expected<std::string> readLink(const std::string& path);

// Splits NUL-separated records. A trailing NUL ends the last record rather than
// starting an empty one; when `dropPartialTail` is set the text after the last
// NUL is left out (it was cut by a bounded read).
std::vector<std::string> splitNul(std::string_view data, bool dropPartialTail);

}  // namespace gp::procfs
