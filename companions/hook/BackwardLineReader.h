#pragma once
// Reads a file's lines from the last to the first, in chunks from its end, so
// a long transcript costs only the tail a caller walks through. A line longer
// than a chunk is held once at its own size: its start is found with reads
// that keep nothing, then it is read whole, so a 50 MB record costs 50 MB and
// never a grown buffer's double. The file is opened without blocking and must
// be a regular file; the bytes read are capped, and a line that would cross
// the cap is not returned.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp::hook {

class BackwardLineReader {
 public:
  static constexpr std::size_t kChunk = 256 * 1024;

  // nullopt when the path cannot be opened or is not a regular file.
  static std::optional<BackwardLineReader> open(const std::string& path, std::uint64_t maxBytes,
                                                std::size_t chunk = kChunk);
  BackwardLineReader(BackwardLineReader&& other) noexcept;
  BackwardLineReader& operator=(BackwardLineReader&&) = delete;
  BackwardLineReader(const BackwardLineReader&) = delete;
  ~BackwardLineReader();

  // The line before the last one returned (at first: the file's last line),
  // without its line feed; empty lines are passed over. Valid until the next
  // call. nullopt at the start of the file, at the byte cap or on a read error.
  std::optional<std::string_view> previous();

  // How far back from the file's end the reader has gone.
  std::uint64_t bytesRead() const { return bytesRead_; }
  std::uint64_t fileSize() const { return size_; }

 private:
  BackwardLineReader(int fd, std::uint64_t size, std::uint64_t maxBytes, std::size_t chunk);
  bool extend();  // reads the bytes before the window, keeping the unreturned part
  bool extendToLineStart();  // the same for an unreturned part longer than a chunk
  bool readExactly(char* into, std::size_t n, std::uint64_t at) const;

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t maxBytes_ = 0;
  std::size_t chunk_ = kChunk;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t windowStart_ = 0;  // file offset of buf_[0]
  std::string buf_;
  std::size_t pending_ = 0;        // buf_[0, pending_) is not yet returned
};

}  // namespace gp::hook
