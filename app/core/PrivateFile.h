#pragma once
// Atomic replacement of a file only its owner may read: for files that copy
// what other applications show (window titles, conversation text), which must
// not become readable by every user of the machine.
#include <string>
#include <string_view>

#include "platform/foundation/Expected.h"

namespace gp {

// Writes `data` to a temporary file in the same folder created with mode
// 0600, flushes it and renames it over `path`. Unlike files::writeAtomic the
// result is always 0600, also when an older file had wider permissions, and a
// symbolic link at `path` is replaced rather than written through.
Expected<void> writePrivateAtomic(const std::string& path, std::string_view data);

}  // namespace gp
