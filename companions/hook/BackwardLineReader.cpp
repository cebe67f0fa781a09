/*
 * Walks a file backward through a window, buf_, that begins at file offset windowStart_. previous
 * cuts lines off the end of the unreturned part and calls extend when no line feed is left in it.
 * extend puts earlier bytes in front, or leaves a line longer than a chunk to extendToLineStart.
 * Throughout, bytesRead_ equals size_ minus windowStart_.
 */
#include "companions/hook/BackwardLineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace gp::hook {

std::optional<BackwardLineReader> BackwardLineReader::open(const std::string& path, std::uint64_t maxBytes,
                                                           std::size_t chunk) {
  // Without blocking: a FIFO put in a transcript's place must not hang the hook.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return std::nullopt;
  }
  // The size is fixed here, so lines appended later are not seen. A chunk of 0 would make no
  // progress and loop forever, so it becomes kChunk.
  return BackwardLineReader(fd, static_cast<std::uint64_t>(st.st_size), maxBytes, chunk == 0 ? kChunk : chunk);
}

BackwardLineReader::BackwardLineReader(int fd, std::uint64_t size, std::uint64_t maxBytes, std::size_t chunk)
    : fd_(fd), size_(size), maxBytes_(maxBytes), chunk_(chunk), windowStart_(size) {}

// Taking the descriptor leaves -1 behind, so only one destructor closes it.
BackwardLineReader::BackwardLineReader(BackwardLineReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      maxBytes_(other.maxBytes_),
      chunk_(other.chunk_),
      bytesRead_(other.bytesRead_),
      windowStart_(other.windowStart_),
      buf_(std::move(other.buf_)),
      pending_(other.pending_) {}

BackwardLineReader::~BackwardLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool BackwardLineReader::readExactly(char* into, std::size_t n, std::uint64_t at) const {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, into + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;  // an error, or the file shrank under us
    got += static_cast<std::size_t>(r);
  }
  return true;
}

bool BackwardLineReader::extend() {
  if (windowStart_ == 0 || bytesRead_ >= maxBytes_) return false;
  // Adding one chunk at a time would copy the growing line again at each step.
  if (pending_ > chunk_) return extendToLineStart();
  std::uint64_t want = std::min<std::uint64_t>({chunk_, windowStart_, maxBytes_ - bytesRead_});
  std::string next(static_cast<std::size_t>(want) + pending_, '\0');
  std::uint64_t from = windowStart_ - want;
  if (!readExactly(next.data(), static_cast<std::size_t>(want), from)) return false;
  std::memcpy(next.data() + want, buf_.data(), pending_);
  buf_ = std::move(next);
  pending_ = buf_.size();
  windowStart_ = from;
  bytesRead_ += want;
  return true;
}

bool BackwardLineReader::extendToLineStart() {
  // Look for the line feed before the line, a chunk at a time, within the cap.
  const std::uint64_t floor = windowStart_ - std::min(windowStart_, maxBytes_ - bytesRead_);
  std::string scan(chunk_, '\0');
  std::uint64_t at = windowStart_;
  std::uint64_t start = 0;  // the new window's first byte: that line feed, or the file's start
  for (;;) {
    // With 300 bytes left under the cap and the window at 1000, the floor is 700; reaching it
    // without a line feed gives up, leaving the window unchanged.
    if (at == floor) {
      if (floor > 0) return false;  // the line crosses the cap
      start = 0;
      break;
    }
    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_, at - floor));
    if (!readExactly(scan.data(), n, at - n)) return false;
    if (const void* nl = ::memrchr(scan.data(), '\n', n)) {
      start = at - n + static_cast<std::uint64_t>(static_cast<const char*>(nl) - scan.data());
      break;
    }
    at -= n;
  }
  // Frees the scan buffer before the line's own buffer is allocated, to keep the peak low.
  std::string().swap(scan);
  const auto before = static_cast<std::size_t>(windowStart_ - start);
  std::string next(before + pending_, '\0');
  if (!readExactly(next.data(), before, start)) return false;
  std::memcpy(next.data() + before, buf_.data(), pending_);
  buf_ = std::move(next);
  pending_ = buf_.size();
  windowStart_ = start;
  // Counts the window's reach only, so bytes both scanned and read again are charged once.
  bytesRead_ = size_ - start;
  return true;
}

// With chunk 4, "ab\ncdef\n" first loads "def\n"; the empty piece after the last line feed is
// skipped, the next extend makes "ab\nc" plus "def", and "cdef" is returned, then "ab".
std::optional<std::string_view> BackwardLineReader::previous() {
  for (;;) {
    if (pending_ > 0) {
      const void* nl = ::memrchr(buf_.data(), '\n', pending_);
      if (nl != nullptr) {
        auto at = static_cast<std::size_t>(static_cast<const char*>(nl) - buf_.data());
        std::string_view line(buf_.data() + at + 1, pending_ - at - 1);
        // Drops the line and its line feed without touching buf_, so the returned view stays
        // valid.
        pending_ = at;
        if (!line.empty()) return line;
        continue;
      }
      if (windowStart_ == 0) {
        std::string_view line(buf_.data(), pending_);
        pending_ = 0;
        return line;
      }
    } else if (windowStart_ == 0) {
      return std::nullopt;
    }
    if (!extend()) return std::nullopt;
  }
}

}  // namespace gp::hook
