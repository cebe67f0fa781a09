/*
 * take() cuts each buffer at its line feeds and has finish() deliver each ended line from the
 * caller's buffer, from gathered_ or from the file. lineStart_ and next_ carry an unfinished line
 * across calls as file offsets. Buffers must therefore arrive in file order, without gaps.
 */
#include "companions/hook/ForwardLines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gp::hook {

void ForwardLines::restart(std::uint64_t at) {
  lineStart_ = next_ = at;
  std::string().swap(gathered_);
  measuring_ = false;
}

bool ForwardLines::finish(int fd, std::string_view lastPiece, std::uint64_t end, const Sink& sink) {
  // The line feed is not counted: a line starting at 10 with end 13 has length 2.
  const std::uint64_t length = end - 1 - lineStart_;
  if (!measuring_) {
    // With nothing gathered, the whole line lies in lastPiece and needs no copy.
    if (gathered_.empty()) return length > 0 && sink(lastPiece, end);
    gathered_.append(lastPiece);
    bool stop = sink(gathered_, end);
    gathered_.clear();
    return stop;
  }
  measuring_ = false;
  if (length > kMaxLine) return false;
  std::string whole(static_cast<std::size_t>(length), '\0');
  std::size_t got = 0;
  while (got < whole.size()) {
    // pread leaves the descriptor's position alone, so the caller's sequential reading is
    // undisturbed.
    ssize_t n = ::pread(fd, whole.data() + got, whole.size() - got, static_cast<off_t>(lineStart_ + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // cut short or rewritten meanwhile: the line is gone
    got += static_cast<std::size_t>(n);
  }
  return sink(whole, end);
}

bool ForwardLines::take(int fd, std::string_view bytes, const Sink& sink) {
  while (!bytes.empty()) {
    const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
    if (nl == nullptr) {
      if (!measuring_) {
        if (gathered_.size() + bytes.size() <= kGathered) {
          gathered_.append(bytes);
        } else {
          // Too long to gather: from here it is only measured.
          std::string().swap(gathered_);
          measuring_ = true;
        }
      }
      next_ += bytes.size();
      return false;
    }
    const auto piece = static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data());
    next_ += piece + 1;
    const bool stop = finish(fd, bytes.substr(0, piece), next_, sink);
    // Set before the stop check, so after a stop both offsets point at the next line.
    lineStart_ = next_;
    if (stop) return true;
    bytes.remove_prefix(piece + 1);
  }
  return false;
}

}  // namespace gp::hook
