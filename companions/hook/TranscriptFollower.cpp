#include "companions/hook/TranscriptFollower.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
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
constexpr double kPollSeconds = 0.01;             // without inotify
constexpr double kWatchSafetySeconds = 0.25;      // with it, in case an event is missed

// Where the line that holds the byte before `end` starts: `end` itself when
// that byte is a line feed.
std::uint64_t lastLineStart(int fd, std::uint64_t end) {
  std::uint64_t floor = end > kLookBack ? end - kLookBack : 0;
  char buf[4096];
  std::uint64_t at = end;
  while (at > floor) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, at - floor));
    ssize_t got = ::pread(fd, buf, n, static_cast<off_t>(at - n));
    if (got != static_cast<ssize_t>(n)) return end;
    if (const void* nl = ::memrchr(buf, '\n', n)) {
      return at - n + static_cast<std::uint64_t>(static_cast<const char*>(nl) - buf) + 1;
    }
    at -= n;
  }
  return at == 0 ? 0 : end;  // a line longer than the look-back: only what follows counts
}

}  // namespace

std::optional<TranscriptFollower> TranscriptFollower::open(const std::string& path, Wake wake) {
  // The watch comes first, so nothing written after the size is taken goes unseen.
  int watchFd = wake == Wake::OnChange ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
  if (watchFd >= 0 && ::inotify_add_watch(watchFd, path.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF |
                                                                        IN_DELETE_SELF) < 0) {
    ::close(watchFd);
    watchFd = -1;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    if (fd >= 0) ::close(fd);
    if (watchFd >= 0) ::close(watchFd);
    return std::nullopt;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  return TranscriptFollower(fd, watchFd, size, lastLineStart(fd, size));
}

TranscriptFollower::TranscriptFollower(int fd, int watchFd, std::uint64_t size, std::uint64_t offset)
    : fd_(fd), watchFd_(watchFd), openSize_(size), offset_(offset) {}

TranscriptFollower::TranscriptFollower(TranscriptFollower&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      watchFd_(std::exchange(other.watchFd_, -1)),
      openSize_(other.openSize_),
      offset_(other.offset_),
      partial_(std::move(other.partial_)),
      skipping_(other.skipping_),
      changed_(other.changed_) {}

TranscriptFollower::~TranscriptFollower() {
  if (fd_ >= 0) ::close(fd_);
  if (watchFd_ >= 0) ::close(watchFd_);
}

double TranscriptFollower::now() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool TranscriptFollower::waitFor(const std::function<bool(std::string_view)>& match, double deadline) {
  for (;;) {
    if (readNew(match)) return true;
    double left = deadline - now();
    if (left <= 0) return false;
    sleepUntilChange(left);
  }
}

void TranscriptFollower::sleepUntilChange(double seconds) {
  if (watchFd_ < 0) {
    double pause = std::min(seconds, kPollSeconds);
    struct timespec t {static_cast<time_t>(pause), static_cast<long>((pause - static_cast<double>(static_cast<time_t>(pause))) * 1e9)};
    ::nanosleep(&t, nullptr);
    return;
  }
  struct pollfd p {watchFd_, POLLIN, 0};
  int ms = static_cast<int>(std::min(seconds, kWatchSafetySeconds) * 1000.0) + 1;
  if (::poll(&p, 1, ms) > 0) {
    char events[4096];
    while (::read(watchFd_, events, sizeof events) > 0) {
    }
  }
}

bool TranscriptFollower::readNew(const std::function<bool(std::string_view)>& match) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  auto size = static_cast<std::uint64_t>(st.st_size);
  if (size != openSize_) changed_ = true;
  if (size < offset_) {
    // Cut short or rewritten: what was followed is gone.
    changed_ = true;
    offset_ = size;
    partial_.clear();
    skipping_ = false;
    return false;
  }
  char buf[kFollowChunk];
  while (offset_ < size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buf, size - offset_));
    ssize_t n = ::pread(fd_, buf, want, static_cast<off_t>(offset_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    offset_ += static_cast<std::uint64_t>(n);
    std::string_view chunk(buf, static_cast<std::size_t>(n));
    while (!chunk.empty()) {
      std::size_t nl = chunk.find('\n');
      std::string_view piece = chunk.substr(0, nl);
      if (!skipping_) {
        if (partial_.size() + piece.size() > kMaxLine) {
          partial_.clear();
          skipping_ = true;
        } else {
          partial_.append(piece);
        }
      }
      if (nl == std::string_view::npos) break;
      chunk.remove_prefix(nl + 1);
      bool wasSkipping = std::exchange(skipping_, false);
      std::string line = std::move(partial_);
      partial_.clear();
      if (!wasSkipping && !line.empty() && match(line)) return true;
    }
  }
  return false;
}

}  // namespace gp::hook
