#include "app/usage/AppendedLineReader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {
// A tail kept between calls is a few hundred bytes; memory held for a
// larger one is given back once it is no longer needed.
constexpr std::size_t kSmallTail = 4096;

}  // namespace

void AppendedLineReader::reset() {
  consumed_ = 0;
  readTo_ = 0;
  skipping_ = false;
  std::string().swap(tail_);
}

void AppendedLineReader::keepTail(const char* data, std::size_t len) {
  if (len > kSmallTail || tail_.capacity() <= kSmallTail) {
    tail_.assign(data, len);
  } else {
    std::string(data, len).swap(tail_);
  }
}

void AppendedLineReader::readNew(const files::ReadOnlyFile& file, std::uint64_t size,
                                 const Sink& sink, const std::atomic<bool>* stop) {
  if (readTo_ > size) {
    // The file lost the unfinished line (or part of the one being skipped):
    // what follows the last line feed is read again.
    readTo_ = consumed_;
    skipping_ = false;
    keepTail(nullptr, 0);
  }
  if (readTo_ >= size) return;

  const std::uint64_t left = size - readTo_;
  const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(limits_.readChunk, left));
  // Whatever is carried from one step to the next is at most one line of
  // maxLineBytes, and never more than the bytes there are.
  const auto carryMax = static_cast<std::size_t>(
      std::min<std::uint64_t>(limits_.maxLineBytes, tail_.size() + left));
  const std::size_t capacity = carryMax + step + limits_.padding;
  const auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  char* const buf = buffer.get();

  std::size_t held = tail_.size();  // bytes at the buffer's start, from offset readTo_ - held
  std::memcpy(buf, tail_.data(), held);
  while (readTo_ < size) {
    if (stop && stop->load(std::memory_order_relaxed)) break;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(step, size - readTo_));
    const auto got = file.readAt(readTo_, buf + held, want);
    if (!got.ok() || *got == 0) break;  // nothing more this time
    const std::size_t n = *got;
    const std::uint64_t base = readTo_ - held;  // file offset of buf[0]
    readTo_ += n;
    bytesRead_ += n;
    std::size_t len = held + n;
    std::memset(buf + len, ' ', limits_.padding);

    const char* data = buf;
    if (skipping_) {
      const auto* nl = static_cast<const char*>(std::memchr(buf, '\n', len));
      if (!nl) {
        held = 0;
        continue;
      }
      skipping_ = false;
      ++linesSkipped_;
      data = nl + 1;
      consumed_ = base + static_cast<std::uint64_t>(data - buf);
    }
    const char* end = buf + len;
    if (const void* last = ::memrchr(data, '\n', static_cast<std::size_t>(end - data))) {
      const char* after = static_cast<const char*>(last) + 1;
      sink(data, static_cast<std::size_t>(after - data));
      consumed_ = base + static_cast<std::uint64_t>(after - buf);
      data = after;
    }
    const auto rest = static_cast<std::size_t>(end - data);
    if (rest > limits_.maxLineBytes) {
      skipping_ = true;
      held = 0;
    } else {
      std::memmove(buf, data, rest);
      held = rest;
    }
  }
  keepTail(buf, skipping_ ? 0 : held);
}

}  // namespace gp
