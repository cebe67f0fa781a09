/*
 * Keeps a copy of up to kBytes bytes ending at an offset and later reads the same range again to
 * compare, so take() has to follow each move of that offset.
 */
#include "app/usage/LogFingerprint.h"

#include <algorithm>

#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {

bool readExactly(const files::ReadOnlyFile& file, std::uint64_t offset, std::string& into) {
  std::size_t have = 0;
  while (have < into.size()) {
    const Expected<std::size_t> got = file.readAt(offset + have, into.data() + have, into.size() - have);
    // A read of zero bytes means the file ends inside the range; going on would loop forever.
    if (!got.ok() || *got == 0) return false;
    have += *got;
  }
  return true;
}

}  // namespace

void LogFingerprint::take(const files::ReadOnlyFile& file, std::uint64_t offset) {
  // With an offset of 100, n is 100 and the read starts at 0, so offset - n cannot wrap.
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(offset, kBytes));
  bytes_.assign(n, '\0');
  end_ = offset;
  if (!readExactly(file, offset - n, bytes_)) clear();
}

bool LogFingerprint::matches(const files::ReadOnlyFile& file) const {
  if (bytes_.empty()) return true;
  std::string now(bytes_.size(), '\0');
  return readExactly(file, end_ - bytes_.size(), now) && now == bytes_;
}

void LogFingerprint::clear() {
  end_ = 0;
  bytes_.clear();
}

}  // namespace gp
