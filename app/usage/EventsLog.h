#pragma once
// The incremental reader of the events log, with the cache it keeps between
// calls. The status hook only ever appends whole lines, so a call reads only
// the bytes behind what it read last time and decodes only new whole lines;
// a partial last line waits for its line feed, and a line longer than
// kMaxLineBytes (far above any real event) is skipped without being held.
// A log replaced, cut short or rewritten in place is read afresh: each call
// checks the file's identity, its length, its modification time (the same
// length at another time, seen by two calls, is a rewrite) and the bytes just
// before what was read (LogFingerprint, one read).
//
// parse() keeps every event (the Stats tab's whole log, whose titles it may
// leave in the file: Titles); readNew() keeps none and hands each new event
// to its caller (session rows, which keep only their terminals' few, titles
// and all). One log object is used one of the two ways.
//
// One lock is held for the whole of parse(): the file is read by one caller at
// a time and each caller gets its own snapshot, which it walks without the
// lock. Since one log object is used one way, the app makes one for the Stats
// tab and session discovery reads through another; shared() is a default
// instance for code without one.
//
// A long read can be cut short from any thread through the stop flag (see
// setStopFlag): the events decoded so far stay, and the next parse goes on
// where that one stopped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/usage/AppendedLineReader.h"
#include "app/usage/LogFingerprint.h"
#include "app/usage/PrefixDigest.h"
#include "app/usage/UsageEventList.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class EventLineDecoder;
namespace files {
class ReadOnlyFile;
}

class EventsLog {
 public:
  // Bytes read from the file per step, and the longest line decoded (line
  // feed excluded). Real lines are a few hundred bytes.
  static constexpr std::size_t kReadChunk = 1u << 20;
  static constexpr std::size_t kMaxLineBytes = 1u << 20;

  struct Limits {
    std::size_t readChunk = kReadChunk;
    std::size_t maxLineBytes = kMaxLineBytes;
    // The texts readNew() keeps at most from one read step to the next
    // (titles mostly), so that the texts and shared parts of the steps are
    // found again rather than kept anew each step.
    std::size_t pieceTextBytes = std::size_t{512} << 10;
    // How often at most a log that changed has all its read bytes checked
    // again (an edit far before the end, then an append), and the monotonic
    // clock in seconds that says when.
    double prefixCheckSeconds = 60;
    std::function<double()> monotonicSeconds;
  };

  EventsLog();
  explicit EventsLog(Limits limits);
  ~EventsLog();
  EventsLog(const EventsLog&) = delete;
  EventsLog& operator=(const EventsLog&) = delete;

  // How a parse keeps the events' titles. Titles rarely repeat (one per
  // task) and the whole log's are a third of its events' memory, so the Stats
  // tab leaves them in the file and reads back the few it shows
  // (LoggedTitles, reached through the snapshot).
  enum class Titles { kept, leftInLog };

  // Brings the cache up to date with the file at `path` and returns every event
  // decoded from it so far, in file order. Never fails: a missing or unreadable
  // file gives an empty list (and empties the cache); other trouble keeps what
  // was cached. A call with other `titles` than the cache's reads afresh.
  UsageEvents parse(const std::string& path, Titles titles = Titles::kept);

  // Reads what was appended to the file at `path` since the last call and
  // hands each new event to `visit`, in file order, keeping none (only a
  // bounded piece of the file's events exists at a time). When the file is
  // read from its start (the first call, another path, a file replaced, cut
  // short, rewritten or gone), `fromStart` is called first: the caller drops
  // what it kept from earlier calls.
  using Visit = std::function<void(const UsageEvent&)>;
  void readNew(const std::string& path, const std::function<void()>& fromStart, const Visit& visit);
  // Drops the cached events and the read position: the next call reads the
  // file from its start.
  void startOver();

  // While *flag is true, a parse stops reading before its next 1 MiB step
  // (a few milliseconds at most) and returns what it has; the cache stays
  // consistent and the next parse continues from there. The log only loads
  // the flag: the owner sets it from any thread, a signal handler included
  // (std::atomic<bool> is lock-free). The flag must outlive the log or be
  // replaced first; nullptr (the default) removes it. Any thread may call this.
  void setStopFlag(const std::atomic<bool>* flag) { stop_.store(flag); }

  // "events.jsonl" in the data directory under the home directory, worked out
  // once per process.
  static const std::string& defaultPath();
  static EventsLog& shared();

  // What the cache holds, and counters that show how much work calls did.
  struct State {
    std::string path;
    std::uint64_t consumedBytes = 0;  // behind the last line feed consumed
    std::uint64_t readBytes = 0;      // how far the file has been read
    std::size_t events = 0;
    std::uint64_t bytesRead = 0;     // from the file, over every call
    std::uint64_t linesDecoded = 0;  // lines handed to the decoder, over every call
    std::uint64_t linesTooLong = 0;  // lines skipped for their length, over every call
    std::uint64_t resets = 0;
    std::size_t eventBytes = 0;      // memory of the event list, texts excluded
    std::size_t textBytes = 0;       // memory of the texts
    std::size_t bufferBytes = 0;     // kept between calls: parser and unfinished line
  };
  State state() const;
  // The bytes read from the file over every call (state().bytesRead, without
  // the rest of the state's sums).
  std::uint64_t bytesRead() const;

 private:
  void resetTo(const std::string& path);
  // Opens the file and brings the position up to date with it (a reset when
  // it is another file or was cut short or rewritten, and then `fromStart`,
  // if any, is called; a missing or unreadable file empties the cache), then
  // reads what is new, handing whole lines to `decode`.
  // Gives the file it read (null when it could not be opened).
  std::shared_ptr<const files::ReadOnlyFile> advance(const std::string& path,
                                                     const AppendedLineReader::Sink& decode,
                                                     const std::function<void()>& fromStart);

  mutable std::mutex lock_;
  std::string cachedPath_;
  AppendedLineReader reader_;  // how far the file at cachedPath_ was read
  std::uint64_t cachedInode_ = 0;
  std::uint64_t cachedDevice_ = 0;
  // The length and modification time the last call saw: the same length
  // with another time is a rewrite.
  std::uint64_t cachedSize_ = 0;
  double cachedMtime_ = 0;
  std::optional<double> suspectMtime_;  // a new time seen once at the same length
  LogFingerprint fingerprint_;  // the bytes before reader_.consumed()
  PrefixDigest digest_;         // all bytes before reader_.consumed()
  double lastPrefixCheck_ = 0;
  Limits limits_;
  Titles titles_ = Titles::kept;  // how the cached events keep theirs
  std::unique_ptr<UsageEventList> events_;
  // Behind a pointer so that users of the log do not compile the JSON parser.
  std::unique_ptr<EventLineDecoder> decoder_;
  std::atomic<const std::atomic<bool>*> stop_{nullptr};
  std::uint64_t linesDecoded_ = 0;
  std::uint64_t resets_ = 0;
};

}  // namespace gp
