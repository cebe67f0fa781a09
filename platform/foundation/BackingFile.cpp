#include "platform/foundation/BackingFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace gp::memory {
namespace {

constexpr std::size_t kPage = 4096;
// File systems whose pages live in memory only.
constexpr long kTmpfsMagic = 0x01021994;
constexpr long kRamfsMagic = 0x858458f6;

Error refused(const std::string& folder, const std::string& why, int code) {
  return makeError("cannot keep memory in " + folder + ": " + why, code);
}

bool writeAll(int fd, const void* data, std::size_t bytes, std::uint64_t offset, std::size_t piece) {
  const auto* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::pwrite(fd, p, std::min(bytes, piece), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace

Expected<std::shared_ptr<BackingFile>> BackingFile::open(const std::string& folder, BackingFaults faults) {
  // The folder is looked at through a descriptor that cannot be swapped under
  // us, and never through a link.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return refused(folder, std::strerror(errno), errno);
  struct stat st {};
  struct statfs fs {};
  Error problem;
  if (::fstat(dir, &st) != 0 || ::fstatfs(dir, &fs) != 0) {
    problem = refused(folder, std::strerror(errno), errno);
  } else if (st.st_uid != ::geteuid()) {
    problem = refused(folder, "it belongs to another user", EPERM);
  } else if ((st.st_mode & 077) != 0) {
    problem = refused(folder, "it is open to others", EPERM);
  } else if (fs.f_type == kTmpfsMagic || fs.f_type == static_cast<decltype(fs.f_type)>(kRamfsMagic)) {
    problem = refused(folder, "its file system is held in memory", EXDEV);
  }
  if (!problem.message.empty()) {
    ::close(dir);
    return problem;
  }
  const int fd = faults.refuseOpen ? (errno = EOPNOTSUPP, -1)
                                   : ::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  const int err = errno;
  ::close(dir);
  if (fd < 0) return refused(folder, std::strerror(err), err);
  return std::shared_ptr<BackingFile>(new BackingFile(fd, faults));
}

BackingFile::~BackingFile() { ::close(fd_); }

std::optional<std::uint64_t> BackingFile::takeRange() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!free_.empty()) {
    const std::uint64_t offset = free_.back();
    free_.pop_back();
    return offset;
  }
  const std::uint64_t offset = end_;
  end_ += kSlotBytes;
  return offset;
}

std::optional<std::uint64_t> BackingFile::adopt(void* block, std::size_t used, Reads reads) {
  const std::optional<std::uint64_t> offset = takeRange();
  if (!offset) return std::nullopt;
  const std::size_t bytes = std::min(kSlotBytes, (used + kPage - 1) / kPage * kPage);
  // The range's disk space is taken now: writing to a mapped page of a file
  // system that has run out of space would kill the process, so a full disk
  // has to be found out here, while the block can still stay where it is.
  bool moved = ::fallocate(fd_, 0, static_cast<off_t>(*offset), static_cast<off_t>(kSlotBytes)) == 0 &&
               writeAll(fd_, block, bytes, *offset, reads == Reads::whole ? kSlotBytes : kTouchPiece);
  // Replacing the block's pages in one call: a reader touching the block
  // meanwhile sees either the old pages or the file's, with equal bytes, never
  // a hole. On failure the block is left as it was.
  if (moved) {
    moved = !faults_.refuseMap &&
            ::mmap(block, kSlotBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd_,
                   static_cast<off_t>(*offset)) != MAP_FAILED;
    // A touched block's pages come back without read-ahead either, which
    // would make large folios of them again.
    if (moved && reads == Reads::touched) (void)::madvise(block, kSlotBytes, MADV_RANDOM);
  }
  if (!moved) {
    discard(*offset);
    return std::nullopt;
  }
  return offset;
}

void BackingFile::discard(std::uint64_t offset) {
  // Frees the range's pages and disk; a file system that cannot keeps them
  // until the range is written again.
  (void)::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                    static_cast<off_t>(kSlotBytes));
  std::lock_guard<std::mutex> guard(lock_);
  free_.push_back(offset);
}

void BackingFile::release(void* block) {
  // On a shared mapping of a file this only unmaps: the pages stay the file's.
  (void)::madvise(block, kSlotBytes, MADV_DONTNEED);
}

void BackingFile::mapIn(const void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_READ
  // Kernels before 5.14 refuse it; the walk then faults the pages in itself.
  (void)::madvise(const_cast<void*>(block), std::min(bytes, kSlotBytes), MADV_POPULATE_READ);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace gp::memory
