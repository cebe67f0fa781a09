#include "app/usage/EventsLog.h"

#include <algorithm>
#include <cstring>

#include <simdjson.h>

#include "app/usage/EventLineDecoder.h"
#include "platform/foundation/Files.h"

namespace gp {

using simdjson::SIMDJSON_PADDING;

EventsLog::EventsLog()
    : events_(std::make_unique<UsageEventList>()), decoder_(std::make_unique<EventLineDecoder>()) {}

EventsLog::~EventsLog() = default;

const std::string& EventsLog::defaultPath() {
  static const std::string path = files::homeDir() + "/.claude/glimmerpod/events.jsonl";
  return path;
}

EventsLog& EventsLog::shared() {
  static EventsLog log;
  return log;
}

void EventsLog::resetTo(const std::string& path) {
  if (!cachedPath_.empty() || events_->size() > 0) ++resets_;
  cachedPath_ = path;
  cachedBytes_ = 0;
  cachedInode_ = 0;
  cachedDevice_ = 0;
  // Snapshots already given out keep the old list and its texts alive.
  events_ = std::make_unique<UsageEventList>();
}

UsageEvents EventsLog::parse(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  // A file replaced while it was being read is read again from its start; a
  // second race in a row leaves the mix until the next call notices it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Expected<files::FileInfo> info = files::stat(path);
    if (!info.ok() || info->kind != files::FileInfo::Kind::Regular) {
      resetTo("");
      return events_->snapshot();
    }
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(0, info->size));
    // Same length or longer is not enough to trust the cache: another file
    // moved into place (a new inode or device) starts over as well.
    const bool replaced = path == cachedPath_ &&
                          (info->inode != cachedInode_ || info->device != cachedDevice_);
    if (path != cachedPath_ || size < cachedBytes_ || replaced) {
      resetTo(path);
      cachedInode_ = info->inode;
      cachedDevice_ = info->device;
      if (size == 0) return events_->snapshot();
    }
    if (cachedBytes_ >= size) return events_->snapshot();
    if (readNew(path, size, info->inode, info->device) == Outcome::done) break;
    resetTo(path);
  }
  return events_->snapshot();
}

EventsLog::Outcome EventsLog::readNew(const std::string& path, std::uint64_t size,
                                      std::uint64_t inode, std::uint64_t device) {
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  std::string carry;  // the start of a line whose line feed is not read yet
  bool readSomething = false;
  while (cachedBytes_ + carry.size() < size) {
    const std::uint64_t from = cachedBytes_ + carry.size();
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, size - from));
    Expected<std::string> got = files::readRange(path, static_cast<std::int64_t>(from), want);
    if (!got.ok() || got->empty()) break;  // nothing new this time
    readSomething = true;
    bytesRead_ += got->size();

    const std::size_t len = carry.size() + got->size();
    if (capacity < len + SIMDJSON_PADDING) {
      capacity = len + SIMDJSON_PADDING;
      buffer = std::make_unique_for_overwrite<char[]>(capacity);
    }
    std::memcpy(buffer.get(), carry.data(), carry.size());
    std::memcpy(buffer.get() + carry.size(), got->data(), got->size());
    std::memset(buffer.get() + len, ' ', SIMDJSON_PADDING);

    const void* last = ::memrchr(buffer.get(), '\n', len);
    if (!last) {
      carry.assign(buffer.get(), len);
      continue;
    }
    const auto take = static_cast<std::size_t>(static_cast<const char*>(last) - buffer.get()) + 1;
    linesDecoded_ += decoder_->decodeLines(buffer.get(), take, *events_).lines;
    cachedBytes_ += take;
    carry.assign(buffer.get() + take, len - take);
  }
  if (!readSomething) return Outcome::done;
  const Expected<files::FileInfo> after = files::stat(path);
  if (after.ok() && (after->inode != inode || after->device != device)) {
    return Outcome::replacedWhileReading;
  }
  return Outcome::done;
}

EventsLog::State EventsLog::state() const {
  std::lock_guard<std::mutex> guard(lock_);
  State s;
  s.path = cachedPath_;
  s.consumedBytes = cachedBytes_;
  s.events = events_->size();
  s.bytesRead = bytesRead_;
  s.linesDecoded = linesDecoded_;
  s.resets = resets_;
  s.eventBytes = events_->eventBytes();
  s.textBytes = events_->pool().textBytes() + events_->pool().tableBytes();
  return s;
}

}  // namespace gp
