#include "app/usage/EventsLog.h"

#include <algorithm>
#include <chrono>

#include <simdjson.h>

#include "app/usage/EventLineDecoder.h"
#include "app/usage/LoggedTitles.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/HookFileNames.h"
#include "platform/foundation/ReadOnlyFile.h"

namespace gp {

namespace {

EventsLog::Limits withClock(EventsLog::Limits limits) {
  if (!limits.monotonicSeconds) {
    limits.monotonicSeconds = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  }
  return limits;
}

}  // namespace

EventsLog::EventsLog() : EventsLog(Limits{}) {}

EventsLog::EventsLog(Limits limits)
    : reader_({limits.readChunk, limits.maxLineBytes, simdjson::SIMDJSON_PADDING}),
      limits_(withClock(std::move(limits))),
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

void EventsLog::resetTo(const std::string& path) {
  if (!cachedPath_.empty() || events_->size() > 0) ++resets_;
  cachedPath_ = path;
  reader_.reset();
  fingerprint_.clear();
  digest_.clear();
  lastPrefixCheck_ = limits_.monotonicSeconds();
  cachedInode_ = 0;
  cachedDevice_ = 0;
  cachedSize_ = 0;
  cachedMtime_ = 0;
  suspectMtime_.reset();
  // Snapshots already given out keep the old list and its texts alive.
  events_ = std::make_unique<UsageEventList>();
}

std::shared_ptr<const files::ReadOnlyFile> EventsLog::advance(const std::string& path,
                                                              const AppendedLineReader::Sink& decode,
                                                              const std::function<void()>& fromStart) {
  // One descriptor for the whole call: every byte read comes from the file
  // whose size and identity are checked here, even if another file is moved
  // into place meanwhile. A link planted in its place is not followed.
  Expected<files::ReadOnlyFile> opened = files::ReadOnlyFile::open(path, files::Links::refuse);
  if (!opened.ok()) {
    const bool hadSome = !cachedPath_.empty() || events_->size() > 0;
    resetTo("");
    if (hadSome && fromStart) fromStart();
    return nullptr;
  }
  auto file = std::make_shared<const files::ReadOnlyFile>(std::move(opened).value());
  const files::FileInfo& info = file->info();
  const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(0, info.size));
  // Same length or longer is not enough to trust the cache: another file
  // moved into place (a new inode or device) or the same one rewritten (the
  // bytes before the read position changed) starts over as well. The hook
  // only appends, so a file of the length seen last time whose modification
  // time moved was written over in place, wherever the change lies (the
  // fingerprint only sees the bytes just before the read position).
  // An append moves the time a moment before the length, so the new time is
  // trusted as a rewrite only once it was seen twice at the same length.
  // An edit further back followed by an append shows in none of these: a
  // changed log has all its read bytes checked again now and then.
  const bool sameFile = path == cachedPath_ && info.inode == cachedInode_ && info.device == cachedDevice_;
  const bool newTime = sameFile && size == cachedSize_ && info.mtime != cachedMtime_;
  const bool writtenOver = newTime && suspectMtime_ == info.mtime;
  suspectMtime_ = newTime ? std::optional<double>(info.mtime) : std::nullopt;
  const double now = limits_.monotonicSeconds();
  const bool changed = size != cachedSize_ || info.mtime != cachedMtime_;
  const bool checkPrefix = sameFile && changed && now - lastPrefixCheck_ >= limits_.prefixCheckSeconds;
  if (checkPrefix) lastPrefixCheck_ = now;
  if (!sameFile || writtenOver || size < reader_.consumed() || !fingerprint_.matches(*file) ||
      (checkPrefix && !digest_.matches(*file))) {
    resetTo(path);
    cachedInode_ = info.inode;
    cachedDevice_ = info.device;
    if (fromStart) fromStart();
  }
  cachedSize_ = size;
  if (!suspectMtime_) cachedMtime_ = info.mtime;
  if (size == reader_.readTo()) return file;
  const std::uint64_t consumed = reader_.consumed();
  reader_.readNew(
      *file, size,
      [&](const char* data, std::size_t len) {
        // The digest takes the lines in while they are in the cache, so
        // keeping it costs no read of its own.
        digest_.feed(reader_.consumed(), data, len);
        decode(data, len);
      },
      stop_.load());
  decoder_->releaseBuffers();
  if (reader_.consumed() != consumed) {
    fingerprint_.take(*file, reader_.consumed());
    // Reads only what the lines handed on left out (a line too long to read).
    digest_.extend(*file, reader_.consumed());
  }
  return file;
}

UsageEvents EventsLog::parse(const std::string& path, Titles titles) {
  std::lock_guard<std::mutex> guard(lock_);
  if (titles != titles_) {
    resetTo("");
    titles_ = titles;
  }
  const bool inLog = titles == Titles::leftInLog;
  std::shared_ptr<const files::ReadOnlyFile> file = advance(path, [&](const char* data, std::size_t len) {
    // The reader hands on lines from consumed(): that is where data[0] sits.
    const std::optional<std::uint64_t> at =
        inLog ? std::optional<std::uint64_t>(reader_.consumed()) : std::nullopt;
    linesDecoded_ += decoder_->decodeLines(data, len, *events_, at).lines;
  }, nullptr);
  UsageEvents events = events_->snapshot();
  // The snapshot holds the file it was read from: a log moved away still
  // gives its titles, and one cut short or rewritten is told by its bytes.
  if (inLog && file && events.size() > 0) {
    events.setLoggedTitles(std::make_shared<const LoggedTitles>(
        LoggedTitles::Source{std::move(file), fingerprint_, limits_.maxLineBytes}));
  }
  return events;
}

void EventsLog::readNew(const std::string& path, const std::function<void()>& fromStart,
                        const Visit& visit) {
  std::lock_guard<std::mutex> guard(lock_);
  // A piece of the file at a time (one read step): its events go when the
  // next piece is read, written where they were, and their texts when the
  // pieces' texts outgrow a bound (the shared ones are found again until
  // then). Nothing is kept beyond the call.
  auto piece = std::make_unique<UsageEventList>();
  advance(
      path,
      [&](const char* data, std::size_t len) {
        if (!piece->rewind(limits_.pieceTextBytes)) piece = std::make_unique<UsageEventList>();
        linesDecoded_ += decoder_->decodeLines(data, len, *piece).lines;
        piece->snapshot().forEach(visit);
      },
      fromStart);
}

void EventsLog::startOver() {
  std::lock_guard<std::mutex> guard(lock_);
  resetTo("");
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
  return s;
}

}  // namespace gp
