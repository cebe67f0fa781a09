/*
 * Follows a growing file by polling its length and reading what was added. open() backs up from
 * the caller's position to the start of the line it falls in; waitFor() then alternates readNew()
 * with short sleeps until a line matches or time runs out. The read position is kept in lines_,
 * which also cuts the bytes into lines, so each pread starts at lines_.next(). The object owns the
 * descriptor and closes it when destroyed.
 */
#include "companions/hook/TranscriptFollower.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace gp::hook {
namespace {

constexpr std::size_t kFollowChunk = 64 * 1024;
constexpr std::uint64_t kLookBack = 1024 * 1024;  // how far back the last line's start is looked for

// Where the line that holds the byte before `end` starts: `end` itself when
// that byte is a line feed.
std::uint64_t lastLineStart(int fd, std::uint64_t end) {
  std::uint64_t floor = end > kLookBack ? end - kLookBack : 0;
  char buf[4096];
  std::uint64_t at = end;
  while (at > floor) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, at - floor));
    ssize_t got = ::pread(fd, buf, n, static_cast<off_t>(at - n));
    // A failed or short read falls back to `end`, so following starts there without the earlier
    // part of the line.
    if (got != static_cast<ssize_t>(n)) return end;
    if (const void* nl = ::memrchr(buf, '\n', n)) {
      // With `at` 10000 and a 4096-byte block, the block starts at 5904; a line feed at index 100
      // puts the line's start at 6005.
      return at - n + static_cast<std::uint64_t>(static_cast<const char*>(nl) - buf) + 1;
    }
    at -= n;
  }
  return at == 0 ? 0 : end;  // a line longer than the look-back: only what follows counts
}

}  // namespace

std::optional<TranscriptFollower> TranscriptFollower::open(const std::string& path, std::uint64_t from) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer before the check below could turn
  // it down.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  TranscriptFollower follower(fd, from, lastLineStart(fd, std::min(from, size)));
  if (size < from) follower.changed_ = true;
  return follower;
}

TranscriptFollower::TranscriptFollower(int fd, std::uint64_t from, std::uint64_t offset)
    : fd_(fd), from_(from), lines_(offset) {}

TranscriptFollower::TranscriptFollower(TranscriptFollower&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      from_(other.from_),
      lines_(std::move(other.lines_)),
      changed_(other.changed_) {}

TranscriptFollower::~TranscriptFollower() {
  if (fd_ >= 0) ::close(fd_);
}

double TranscriptFollower::now() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool TranscriptFollower::waitFor(const std::function<bool(std::string_view)>& match, double deadline) {
  for (;;) {
    // Reading comes before the deadline test, so the file is looked at once even when the deadline
    // has passed, and once more after the last, shortened pause.
    if (readNew(match)) return true;
    double left = deadline - now();
    if (left <= 0) return false;
    double pause = std::min(left, kPollSeconds);
    struct timespec t {};
    t.tv_sec = static_cast<time_t>(pause);
    t.tv_nsec = static_cast<long>((pause - static_cast<double>(t.tv_sec)) * 1e9);
    ::nanosleep(&t, nullptr);
  }
}

bool TranscriptFollower::readNew(const std::function<bool(std::string_view)>& match) {
  struct stat st {};
  // A failure here counts as nothing new, and waitFor() keeps trying until its deadline.
  if (::fstat(fd_, &st) != 0) return false;
  auto size = static_cast<std::uint64_t>(st.st_size);
  if (size != from_) changed_ = true;
  if (size < lines_.next()) {
    // Cut short or rewritten: what was followed is gone.
    changed_ = true;
    lines_.restart(size);
    return false;
  }
  char buf[kFollowChunk];
  // The length taken above bounds this pass; bytes appended meanwhile are left for the next poll.
  while (lines_.next() < size) {
    const std::uint64_t at = lines_.next();
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, size - at));
    ssize_t n = ::pread(fd_, buf, want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means the file was cut after its length was taken; the next poll sees the new
    // length.
    if (n <= 0) return false;
    if (lines_.take(fd_, std::string_view(buf, static_cast<std::size_t>(n)),
                    [&](std::string_view line, std::uint64_t) { return match(line); })) {
      return true;
    }
  }
  return false;
}

}  // namespace gp::hook
