#include "app/usage/EventsLog.h"

#include <algorithm>

#include <simdjson.h>

#include "app/usage/EventLineDecoder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/HookFileNames.h"
#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {
// Some 100,000 events: more than the chunks that use small pages hold.
constexpr std::uint64_t kManyEventsBytes = 16u << 20;
}  // namespace

EventsLog::EventsLog() : EventsLog(Limits{}) {}

EventsLog::EventsLog(Limits limits)
    : reader_({limits.readChunk, limits.maxLineBytes, simdjson::SIMDJSON_PADDING}),
      events_(std::make_unique<UsageEventList>()),
      decoder_(std::make_unique<EventLineDecoder>(limits.maxLineBytes)) {}

EventsLog::~EventsLog() = default;

const std::string& EventsLog::defaultPath() {
  static const std::string path = files::homeDir() + "/" + std::string(hookfiles::kDataDir) + "/" +
                                  std::string(hookfiles::kEventsLog);
  return path;
}

EventsLog& EventsLog::shared() {
  static EventsLog log;
  return log;
}

void EventsLog::keepPagesIn(std::string folder, memory::BackingFaults faults) {
  std::lock_guard<std::mutex> guard(lock_);
  backingFolder_ = std::move(folder);
  backingFaults_ = faults;
  backing_.reset();
}

void EventsLog::resetTo(const std::string& path) {
  if (!cachedPath_.empty() || events_->size() > 0) ++resets_;
  cachedPath_ = path;
  reader_.reset();
  cachedInode_ = 0;
  cachedDevice_ = 0;
  // Opened at the first read, when the app has made its data folder private.
  if (!backing_ && !backingFolder_.empty()) {
    Expected<std::shared_ptr<memory::BackingFile>> file =
        memory::BackingFile::open(backingFolder_, backingFaults_);
    if (file) backing_ = std::move(*file);
    // Refused: tried again at the next reset, in private memory meanwhile.
  }
  // Snapshots already given out keep the old list and its texts alive.
  events_ = std::make_unique<UsageEventList>(backing_);
}

// The common call at every refresh: the same file, no longer than what was
// read. A look at its size and identity answers it without opening it.
bool EventsLog::nothingNew(const std::string& path) const {
  if (path != cachedPath_ || path.empty()) return false;
  const Expected<files::FileInfo> info = files::lstat(path);
  return info.ok() && info->kind == files::FileInfo::Kind::Regular &&
         info->inode == cachedInode_ && info->device == cachedDevice_ && info->size >= 0 &&
         static_cast<std::uint64_t>(info->size) == reader_.readTo();
}

UsageEvents EventsLog::parse(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  if (nothingNew(path)) return events_->snapshot();
  // One descriptor for the whole call: every byte read comes from the file
  // whose size and identity are checked here, even if another file is moved
  // into place meanwhile. A link planted in its place is not followed.
  Expected<files::ReadOnlyFile> file = files::ReadOnlyFile::open(path, files::Links::refuse);
  if (!file.ok()) {
    resetTo("");
    return events_->snapshot();
  }
  const files::FileInfo& info = file->info();
  const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(0, info.size));
  // Same length or longer is not enough to trust the cache: another file
  // moved into place (a new inode or device) starts over as well.
  const bool replaced =
      path == cachedPath_ && (info.inode != cachedInode_ || info.device != cachedDevice_);
  if (path != cachedPath_ || size < reader_.consumed() || replaced) {
    resetTo(path);
    cachedInode_ = info.inode;
    cachedDevice_ = info.device;
    if (size == 0) return events_->snapshot();
  }
  // A long stretch to read (a long log's first parse) fills many chunks:
  // take them as huge pages from the start.
  if (size - std::min(size, reader_.readTo()) >= kManyEventsBytes) events_->expectMany();
  reader_.readNew(
      *file, size,
      [&](const char* data, std::size_t len) {
        linesDecoded_ += decoder_->decodeLines(data, len, *events_).lines;
      },
      stop_.load());
  decoder_->releaseBuffers();
  events_->settle();
  return events_->snapshot();
}

std::uint64_t EventsLog::bytesRead() const {
  std::lock_guard<std::mutex> guard(lock_);
  return reader_.bytesRead();
}

EventsLog::State EventsLog::state() const {
  std::lock_guard<std::mutex> guard(lock_);
  State s;
  s.path = cachedPath_;
  s.consumedBytes = reader_.consumed();
  s.readBytes = reader_.readTo();
  s.events = events_->size();
  s.bytesRead = reader_.bytesRead();
  s.linesDecoded = linesDecoded_;
  s.linesTooLong = reader_.linesSkipped() + decoder_->linesTooLong();
  s.resets = resets_;
  s.eventBytes = events_->eventBytes();
  s.textBytes = events_->pool().textBytes() + events_->pool().tableBytes();
  s.bufferBytes = decoder_->bufferBytes() + reader_.heldBytes();
  s.fileBytes = events_->fileBytes();
  s.backed = backing_ != nullptr;
  return s;
}

}  // namespace gp
