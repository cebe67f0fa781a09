// Bounded reads of files that other programs may name or write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/foundation/Files.h"
#include "platform/foundation/FilesInternal.h"

namespace gp::files {
namespace detail {

Expected<OpenFile> openRegular(const std::string& path, Links links) {
  const bool refuse = links == Links::refuse;
  // Look before opening: opening a device can have effects of its own, and a
  // FIFO has no end to read to.
  struct stat before {};
  if ((refuse ? ::lstat(path.c_str(), &before) : ::stat(path.c_str(), &before)) != 0) {
    return errnoError("cannot read", path, errno);
  }
  if (S_ISLNK(before.st_mode)) return errnoError("cannot read", path, ELOOP);
  if (!S_ISREG(before.st_mode)) {
    return makeError("cannot read " + path + ": not a regular file", EINVAL);
  }
  // O_NONBLOCK so that a FIFO swapped in after the check never blocks the
  // open; O_NOFOLLOW so that neither does a link swapped in.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (refuse ? O_NOFOLLOW : 0));
  if (fd < 0) return errnoError("cannot open", path, errno);
  OpenFile file{UniqueFd(fd), {}};
  if (::fstat(fd, &file.st) != 0) return errnoError("cannot read", path, errno);
  if (!S_ISREG(file.st.st_mode)) {
    return makeError("cannot read " + path + ": not a regular file", EINVAL);
  }
  return file;
}

Expected<void> readAt(int fd, const std::string& path, std::int64_t offset, std::size_t maxBytes,
                      std::string& out, std::size_t sizeHint) {
  constexpr std::size_t kChunk = 64 * 1024;
  std::size_t total = 0;
  while (total < maxBytes) {
    // The first read is sized by what stat said, so a small file is not
    // padded out to a whole chunk first.
    std::size_t chunk = (total == 0 && sizeHint > 0) ? std::min(sizeHint, kChunk) : kChunk;
    std::size_t want = std::min(chunk, maxBytes - total);
    std::size_t at = out.size();
    out.resize(at + want);
    ssize_t n = ::pread(fd, out.data() + at, want, static_cast<off_t>(offset) +
                                                        static_cast<off_t>(total));
    if (n < 0) {
      out.resize(at);
      if (errno == EINTR) continue;
      return errnoError("cannot read", path, errno);
    }
    out.resize(at + static_cast<std::size_t>(n));
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    // A short read of a regular file is its end.
    if (static_cast<std::size_t>(n) < want) break;
  }
  return {};
}

}  // namespace detail

Expected<std::string> readFile(const std::string& path, std::size_t cap, Links links) {
  auto file = detail::openRegular(path, links);
  if (!file) return file.error();
  auto tooLarge = [&] {
    return makeError("cannot read " + path + ": larger than " + std::to_string(cap) + " bytes",
                     EFBIG);
  };
  auto size = static_cast<std::uint64_t>(std::max<off_t>(file->st.st_size, 0));
  if (size > cap) return tooLarge();
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  // One byte past the cap tells a file that grew since fstat from one that fits.
  std::size_t limit = cap == std::numeric_limits<std::size_t>::max() ? cap : cap + 1;
  if (auto r = detail::readAt(file->fd.get(), path, 0, limit, out, static_cast<std::size_t>(size) + 1);
      !r) {
    return r.error();
  }
  if (out.size() > cap) return tooLarge();
  return out;
}

Expected<std::string> readTail(const std::string& path, std::size_t maxBytes, Links links) {
  auto file = detail::openRegular(path, links);
  if (!file) return file.error();
  auto size = static_cast<std::uint64_t>(std::max<off_t>(file->st.st_size, 0));
  std::int64_t offset = size > maxBytes ? static_cast<std::int64_t>(size - maxBytes) : 0;
  std::string out;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes)));
  if (auto r = detail::readAt(file->fd.get(), path, offset, maxBytes, out); !r) return r.error();
  return out;
}

Expected<std::string> readRange(const std::string& path, std::int64_t offset,
                                std::size_t maxBytes, Links links) {
  if (offset < 0) return makeError("cannot read " + path + ": negative offset", EINVAL);
  auto file = detail::openRegular(path, links);
  if (!file) return file.error();
  std::string out;
  auto size = static_cast<std::int64_t>(std::max<off_t>(file->st.st_size, 0));
  if (offset < size) {
    out.reserve(std::min<std::size_t>(static_cast<std::size_t>(size - offset), maxBytes));
  }
  if (auto r = detail::readAt(file->fd.get(), path, offset, maxBytes, out); !r) return r.error();
  return out;
}

}  // namespace gp::files
