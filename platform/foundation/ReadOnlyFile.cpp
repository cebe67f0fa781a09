/*
 * Holds one descriptor with its path and the file facts taken at opening, and reads from it by
 * absolute offset. No file position is kept, so reads do not depend on each other's order.
 */
#include "platform/foundation/ReadOnlyFile.h"

#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "platform/foundation/FilesInternal.h"

namespace gp::files {

struct ReadOnlyFile::Descriptor {
  detail::UniqueFd fd;
  std::string path;  // for error messages
};

ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Descriptor> fd, FileInfo info)
    : fd_(std::move(fd)), info_(info) {}
// Moving leaves the source's fd_ null, so readAt must not be called on it afterwards.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile::~ReadOnlyFile() = default;

Expected<ReadOnlyFile> ReadOnlyFile::open(const std::string& path, Links links) {
  auto file = detail::openRegular(path, links);
  if (!file) return file.error();
  const FileInfo info = detail::infoFrom(file->st);
  return ReadOnlyFile(std::make_unique<Descriptor>(Descriptor{std::move(file->fd), path}), info);
}

Expected<std::size_t> ReadOnlyFile::readAt(std::uint64_t offset, char* into, std::size_t n) const {
  // A larger offset would turn negative in the cast and make pread fail; with a 64-bit off_t that
  // begins at 2^63. It lies past any end of file, so it reads as 0 bytes.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return std::size_t{0};
  for (;;) {
    const ssize_t got = ::pread(fd_->fd.get(), into, n, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return detail::errnoError("cannot read", fd_->path, errno);
  }
}

}  // namespace gp::files
