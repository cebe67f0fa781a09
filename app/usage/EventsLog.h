#pragma once
// The incremental reader of the events log, with the cache it keeps between
// calls. The status hook only ever appends whole lines, so a call reads only
// the bytes behind what it consumed last time and decodes only new whole
// lines; a partial last line waits for its line feed.
//
// One lock is held for the whole of parse(): the file is read by one caller at
// a time and each caller gets its own snapshot, which it walks without the
// lock. The app makes one EventsLog and hands it to session discovery and to
// the Stats tab; shared() is that default instance for code without one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "app/usage/UsageEventList.h"
#include "app/usage/UsageEvents.h"

namespace gp {

class EventLineDecoder;

class EventsLog {
 public:
  // Bytes read from the file per step; a line longer than this is carried on.
  static constexpr std::size_t kReadChunk = 8u << 20;

  EventsLog();
  ~EventsLog();
  EventsLog(const EventsLog&) = delete;
  EventsLog& operator=(const EventsLog&) = delete;

  // Brings the cache up to date with the file at `path` and returns every event
  // decoded from it so far, in file order. Never fails: a missing or unreadable
  // file gives an empty list (and empties the cache); other trouble keeps what
  // was cached.
  UsageEvents parse(const std::string& path);

  // "events.jsonl" in the data directory under the home directory, worked out
  // once per process.
  static const std::string& defaultPath();
  static EventsLog& shared();

  // What the cache holds, and counters that show how much work calls did.
  struct State {
    std::string path;
    std::uint64_t consumedBytes = 0;
    std::size_t events = 0;
    std::uint64_t bytesRead = 0;     // from the file, over every call
    std::uint64_t linesDecoded = 0;  // lines handed to the decoder, over every call
    std::uint64_t resets = 0;
    std::size_t eventBytes = 0;      // memory of the event list, texts excluded
    std::size_t textBytes = 0;       // memory of the texts
  };
  State state() const;

 private:
  enum class Outcome { done, replacedWhileReading };

  void resetTo(const std::string& path);
  Outcome readNew(const std::string& path, std::uint64_t size, std::uint64_t inode,
                  std::uint64_t device);

  mutable std::mutex lock_;
  std::string cachedPath_;
  std::uint64_t cachedBytes_ = 0;
  std::uint64_t cachedInode_ = 0;
  std::uint64_t cachedDevice_ = 0;
  std::unique_ptr<UsageEventList> events_;
  // Behind a pointer so that users of the log do not compile the JSON parser.
  std::unique_ptr<EventLineDecoder> decoder_;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t linesDecoded_ = 0;
  std::uint64_t resets_ = 0;
};

}  // namespace gp
