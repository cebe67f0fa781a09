#pragma once
// Where the titles of a whole-log snapshot stay: in the events log itself.
// Titles rarely repeat (one per task), so a snapshot read with its titles left
// in the log (EventsLog::Titles::leftInLog) keeps, for each event, only where
// its line sits, and this object: the file it was read from (held open, so a
// log moved away still answers) and the bytes just before the snapshot's end.
//
// Titles are read back a few at a time (a page of the task list): open()
// checks that the file still holds those bytes (one read), and each title
// comes from its line decoded again by the log's own decoder, used only when
// the line still decodes to the very event the snapshot holds. A log cut
// short or rewritten therefore gives no title, never another line's.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/usage/LogFingerprint.h"

namespace gp {

class EventLineDecoder;
class StringPool;
class UsageEvent;
namespace files {
class ReadOnlyFile;
}

class LoggedTitles {
 public:
  struct Source {
    std::shared_ptr<const files::ReadOnlyFile> file;  // the log as it was read
    LogFingerprint fingerprint;    // its bytes before the snapshot's end
    std::size_t maxLineBytes = 0;  // the longest line the snapshot decoded
  };

  class Reader {
   public:
    Reader(std::shared_ptr<const files::ReadOnlyFile> file, std::size_t maxLineBytes);
    Reader(Reader&&) noexcept;
    ~Reader();

    // The title the line of `event` (an event of the snapshot) gives; nothing
    // when the event has no title in the log or its line no longer says it.
    std::optional<std::string> titleOf(const UsageEvent& event);

   private:
    bool readLine(std::uint64_t offset);

    std::shared_ptr<const files::ReadOnlyFile> file_;
    std::size_t maxLineBytes_;
    std::unique_ptr<EventLineDecoder> decoder_;  // behind a pointer: no JSON parser in this header
    std::unique_ptr<StringPool> pool_;           // the texts of the lines decoded again
    std::string line_;
  };

  explicit LoggedTitles(Source source) : source_(std::move(source)) {}

  // A reader of the titles, or nothing when the file no longer holds what
  // the snapshot read (cut short or rewritten since).
  std::optional<Reader> open() const;

 private:
  Source source_;
};

}  // namespace gp
