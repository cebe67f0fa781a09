#pragma once
// Follows a file that another process appends lines to: the lines written
// after open() are handed over whole, in order. Woken by inotify when the
// file changes, with short polls where inotify cannot be had. The file is
// opened without blocking and must be a regular file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gp::hook {

class TranscriptFollower {
 public:
  // A line longer than this is passed over, never buffered whole.
  static constexpr std::size_t kMaxLine = 16 * 1024 * 1024;

  enum class Wake { OnChange, Polls };

  // Starts at the file's end, or at the start of its last line when that has
  // no line feed yet (a record still being written is then seen whole).
  // OnChange falls back to polls when inotify cannot be had (its instances
  // are limited per user).
  static std::optional<TranscriptFollower> open(const std::string& path, Wake wake = Wake::OnChange);
  TranscriptFollower(TranscriptFollower&& other) noexcept;
  TranscriptFollower& operator=(TranscriptFollower&&) = delete;
  TranscriptFollower(const TranscriptFollower&) = delete;
  ~TranscriptFollower();

  // Hands each new whole line to `match` until it returns true (then true) or
  // the monotonic clock reaches `deadline` (then false).
  bool waitFor(const std::function<bool(std::string_view)>& match, double deadline);

  // The monotonic clock, in seconds.
  static double now();

  // Whether the file changed since open(): grew, or was cut or replaced.
  bool changed() const { return changed_; }

 private:
  TranscriptFollower(int fd, int watchFd, std::uint64_t size, std::uint64_t offset);
  bool readNew(const std::function<bool(std::string_view)>& match);
  void sleepUntilChange(double seconds);

  int fd_ = -1;
  int watchFd_ = -1;         // inotify, or -1: polls
  std::uint64_t openSize_ = 0;
  std::uint64_t offset_ = 0; // the next byte to read
  std::string partial_;      // the start of a line whose line feed has not come yet
  bool skipping_ = false;    // inside a line longer than kMaxLine
  bool changed_ = false;
};

}  // namespace gp::hook
