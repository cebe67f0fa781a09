#pragma once
// Turns lines of the events log into events. A line counts only when it is one
// JSON object whose listed keys all hold values of their type; anything else
// is skipped without a trace. Invalid UTF-8 is repaired (U+FFFD) first.
// Lines longer than the decoder's bound are refused unread, and after an
// unusually long line the parser gives its memory back, so one odd line never
// leaves megabytes behind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "app/usage/CompactEventLine.h"
#include "app/usage/SharedPartsIndex.h"
#include "app/usage/TextCache.h"
#include "app/usage/UsageEvent.h"

namespace gp {

class StringPool;
class UsageEventList;

class EventLineDecoder {
 public:
  // Lines up to this length are parsed without the parser growing.
  static constexpr std::size_t kUsualCapacity = 64 * 1024;

  // With `compactShortcut`, lines in the status hook's own compact form are
  // read without the general parser (same results, a fraction of the time);
  // without it, every line goes through the parser (tests compare the two).
  explicit EventLineDecoder(std::size_t maxLineBytes = std::size_t{1} << 20,
                            bool compactShortcut = true);

  struct Counts {
    std::size_t lines = 0;   // non-empty lines seen
    std::size_t events = 0;  // of them, decoded and appended
  };
  // Decodes every non-empty line of data[0, len), which must be followed by
  // at least simdjson::SIMDJSON_PADDING readable bytes, and appends the events
  // that decode to `out`. With `titlesInLogAt` (the offset of data[0] in the
  // log), titles are checked but not kept: each event keeps where its line
  // sits instead (UsageEvent::titleLine), to be read back when shown.
  Counts decodeLines(const char* data, std::size_t len, UsageEventList& out,
                     std::optional<std::uint64_t> titlesInLogAt = std::nullopt);

  // One line (no line feed), for callers without a padded buffer.
  std::optional<UsageEvent> decodeLine(std::string_view line, StringPool& pool);

  // Lines refused for their length, over every call.
  std::size_t linesTooLong() const { return tooLong_; }
  // Memory held by the parser and the copy for repairs.
  std::size_t bufferBytes() const;
  // Frees the parser and the copy between reads: lines in the status hook's
  // compact form never need them, and the next other line makes them again.
  void releaseBuffers();

 private:
  // `out` must be default parts; they are filled in place.
  bool decodePadded(const char* line, std::size_t len, std::size_t capacity, StringPool& pool,
                    UsageEventParts& out);
  // Through the general parser alone: `line` is not in the compact form.
  bool decodeGeneral(const char* line, std::size_t len, std::size_t capacity, StringPool& pool,
                     UsageEventParts& out);
  bool decodeDocument(simdjson::ondemand::document& doc, StringPool& pool, UsageEventParts& out);
  InternedText intern(int field, std::string_view text, StringPool& pool);

  void shrinkAfterLongLine(std::size_t len);
  void fillFromCompact(StringPool& pool, UsageEventParts& out);
  // The event of the compact line just read, appended to `out`.
  void appendCompact(UsageEventList& out);

  std::size_t maxLineBytes_;
  bool compactShortcut_;
  CompactEventLine compact_;
  std::size_t tooLong_ = 0;
  // While decoding lines whose titles stay in the log: 1 + the offset of the
  // line at hand; 0 keeps titles in the pool.
  std::uint64_t titleLine_ = 0;
  simdjson::ondemand::parser parser_;
  std::string scratch_;  // a repaired or padded copy of one line
  // Recent texts per field: consecutive lines mostly repeat them, and a
  // compare is cheaper than a lookup. Titles rarely repeat beyond their own
  // task's run and done, so they are kept without a lookup in the pool.
  // The shared parts of compact lines, found from their texts as written.
  SharedPartsIndex index_;
  TextCache cache_[6] = {TextCache(6), TextCache(4), TextCache(8),
                         TextCache(8), TextCache(6), TextCache(4)};
};

}  // namespace gp
