#pragma once
// Cuts the bytes of a file, read front to back a piece at a time, into whole
// lines. A line is gathered while it is short; a longer one is only measured
// as it streams past and then read from the file once, at its own size, so a
// 50 MB record costs 50 MB and never a grown buffer's double. A line longer
// than kMaxLine is passed over. Empty lines are passed over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gp::hook {

class ForwardLines {
 public:
  static constexpr std::size_t kGathered = 1u << 20;
  static constexpr std::uint64_t kMaxLine = 64ull * 1024 * 1024;

  // Called with a line (without its line feed) and the offset just behind
  // its line feed; returning true stops the walk.
  using Sink = std::function<bool(std::string_view line, std::uint64_t end)>;

  // The next bytes given start a line at offset `at` of the file.
  explicit ForwardLines(std::uint64_t at = 0) : lineStart_(at), next_(at) {}
  void restart(std::uint64_t at);

  // Takes `bytes`, read from `fd` at next(), and hands on each line that
  // ends in them. True when `sink` stopped the walk: the rest of `bytes` is
  // then left untaken, and the reader must be restarted to go on.
  bool take(int fd, std::string_view bytes, const Sink& sink);

  // The offset of the next byte to take.
  std::uint64_t next() const { return next_; }
  // Where the line not yet ended starts.
  std::uint64_t lineStart() const { return lineStart_; }
  // Whether that line is longer than kMaxLine, so that it will be passed over
  // whatever follows (reading on to its end costs no memory).
  bool passingOver() const { return next_ - lineStart_ > kMaxLine; }

 private:
  bool finish(int fd, std::string_view lastPiece, std::uint64_t end, const Sink& sink);

  std::uint64_t lineStart_;
  std::uint64_t next_;
  std::string gathered_;  // the line's bytes so far, unless it outgrew kGathered
  bool measuring_ = false;
};

}  // namespace gp::hook
