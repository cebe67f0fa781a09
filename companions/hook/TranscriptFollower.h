#pragma once
// Follows a file that another process appends lines to: the lines that end
// after a given point are handed over whole, in order. The file is looked at
// every few milliseconds rather than watched: an inotify watch costs its
// closer a wait in the kernel (the end of a grace period, often more than
// ten milliseconds on a busy machine), far more than a bounded wait of short
// polls, and the hook is run for every event. The file is opened without
// blocking and must be a regular file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "companions/hook/ForwardLines.h"

namespace gp::hook {

class TranscriptFollower {
 public:
  // How often the file is looked at while waiting.
  static constexpr double kPollSeconds = 0.005;

  // Follows from `from`, the length up to which the caller has read the
  // file: every line that ends after it is handed over, the one that holds
  // the byte before it included when that byte is no line feed (a record
  // still being written when the caller read is then seen whole). A file now
  // shorter than `from` is followed from its end and counts as changed.
  static std::optional<TranscriptFollower> open(const std::string& path, std::uint64_t from);
  TranscriptFollower(TranscriptFollower&& other) noexcept;
  TranscriptFollower& operator=(TranscriptFollower&&) = delete;
  TranscriptFollower(const TranscriptFollower&) = delete;
  ~TranscriptFollower();

  // Hands each new whole line to `match` until it returns true (then true) or
  // the monotonic clock reaches `deadline` (then false).
  bool waitFor(const std::function<bool(std::string_view)>& match, double deadline);

  // The monotonic clock, in seconds.
  static double now();

  // Whether the file changed since `from`: grew, or was cut or replaced.
  bool changed() const { return changed_; }

 private:
  TranscriptFollower(int fd, std::uint64_t from, std::uint64_t offset);
  bool readNew(const std::function<bool(std::string_view)>& match);

  int fd_ = -1;
  std::uint64_t from_ = 0;
  ForwardLines lines_;  // cuts what is read into lines; the next byte to read
  bool changed_ = false;
};

}  // namespace gp::hook
