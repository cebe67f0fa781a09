#pragma once
// Reads the whole lines appended to a file since the last call, a bounded
// piece at a time, and hands them on in runs. Each byte of the file is read
// once: a last line without its line feed is kept (it is short) and only the
// bytes appended after it are read next time; a line longer than the bound is
// skipped as it streams past, never held, and the reader remembers how far
// it got, so a growing overlong line costs only its new bytes.
//
// Not thread-safe: its owner serialises the calls.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace gp {

namespace files {
class ReadOnlyFile;
}

class AppendedLineReader {
 public:
  struct Limits {
    std::size_t readChunk;     // bytes read from the file per step
    std::size_t maxLineBytes;  // longer lines (line feed excluded) are skipped
    std::size_t padding;       // readable bytes promised after each run handed on
  };

  // Called with whole lines data[0, len), the last one ended by its line
  // feed, followed by at least `padding` readable bytes. During the call,
  // consumed() is the offset of data[0] in the file.
  using Sink = std::function<void(const char* data, std::size_t len)>;

  explicit AppendedLineReader(Limits limits) : limits_(limits) {}

  // Forgets the position and the unfinished line (the counters stay): the
  // next read starts at the file's first byte.
  void reset();

  // Reads bytes [readTo(), size) of `file` and hands every whole line in
  // them to `sink`, stopping early (between steps) when `stop` is set or a
  // read fails; what was read so far stays accounted for, so the next call
  // goes on from there. A file shorter than readTo() lost the unfinished
  // last line: it is looked at again from consumed().
  void readNew(const files::ReadOnlyFile& file, std::uint64_t size, const Sink& sink,
               const std::atomic<bool>* stop);

  // The offset just behind the last line feed handed on or skipped.
  std::uint64_t consumed() const { return consumed_; }
  // How far the file has been read.
  std::uint64_t readTo() const { return readTo_; }
  // Over every call.
  std::uint64_t bytesRead() const { return bytesRead_; }
  // Lines skipped for their length while streaming, over every call.
  std::uint64_t linesSkipped() const { return linesSkipped_; }
  // Memory kept between calls for an unfinished last line.
  std::size_t heldBytes() const { return tail_.capacity(); }

 private:
  void keepTail(const char* data, std::size_t len);

  Limits limits_;
  std::uint64_t consumed_ = 0;
  std::uint64_t readTo_ = 0;
  std::string tail_;       // bytes [consumed_, readTo_) unless skipping
  bool skipping_ = false;  // the line at consumed_ is overlong; its bytes up to readTo_ are gone
  std::uint64_t bytesRead_ = 0;
  std::uint64_t linesSkipped_ = 0;
};

}  // namespace gp
