#include "app/usage/EventLineDecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/usage/StringPool.h"
#include "app/usage/UsageEventList.h"
#include "platform/foundation/HotJson.h"
#include "platform/foundation/Text.h"

namespace gp {
namespace {

using simdjson::SIMDJSON_PADDING;
using simdjson::SUCCESS;
namespace od = simdjson::ondemand;

using namespace eventkeys;

}  // namespace

EventLineDecoder::EventLineDecoder(std::size_t maxLineBytes, bool compactShortcut)
    : maxLineBytes_(maxLineBytes), compactShortcut_(compactShortcut), parser_(maxLineBytes) {}

void EventLineDecoder::releaseBuffers() {
  parser_ = od::parser(maxLineBytes_);
  std::string().swap(scratch_);
}

std::size_t EventLineDecoder::bufferBytes() const {
  // The parser keeps about six bytes per byte of capacity (structural
  // indexes and the string buffer).
  return parser_.capacity() * 6 + scratch_.capacity();
}

void EventLineDecoder::shrinkAfterLongLine(std::size_t len) {
  if (len <= kUsualCapacity) return;
  const auto shrunk = parser_.allocate(std::min(kUsualCapacity, maxLineBytes_));
  (void)shrunk;
  if (scratch_.capacity() > kUsualCapacity) std::string().swap(scratch_);
}

InternedText EventLineDecoder::intern(int field, std::string_view text, StringPool& pool) {
  if (field == kTitle) {
    return cache_[field].get(text, pool.serial(), [&](std::string_view t) { return pool.keep(t); });
  }
  return cache_[field].get(text, pool.serial(), [&](std::string_view t) { return pool.intern(t); });
}

namespace {

// The text of a string value as written, when it needs no unescaping (the
// usual case). The parser has already checked the line's UTF-8 and that no
// string holds a raw control character. The value is not consumed: walking
// on to the next field skips it.
bool rawString(od::value& value, std::string_view& text) {
  const std::string_view token = value.raw_json_token();
  if (token.empty() || token[0] != '"') return false;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (token[i] == '"') {
      text = token.substr(1, i - 1);
      return true;
    }
    if (token[i] == '\\') return false;
  }
  return false;
}

bool isNull(od::value& value) {
  bool null = false;
  return value.is_null().get(null) == SUCCESS && null;
}

// The key as written, when it needs no unescaping (the usual case): its raw
// bytes run up to the closing quote.
bool rawKey(od::field& field, std::string_view& key) {
  const char* raw = field.key().raw();
  const char* p = raw;
  while (*p != '"') {
    if (*p == '\\') return false;
    ++p;
  }
  key = std::string_view(raw, static_cast<std::size_t>(p - raw));
  return true;
}

// Values of keys we do not read are still checked, so that a line which is
// not JSON is not taken for an event. The log's lines are flat: a value nested
// deeper than this is refused rather than walked, so that no line can exhaust
// the stack.
constexpr int kMaxSkipDepth = 128;

bool skipChecked(od::value value, int depth = 0) {
  if (depth >= kMaxSkipDepth) return false;
  od::json_type type;
  if (value.type().get(type) != SUCCESS) return false;
  switch (type) {
    case od::json_type::object: {
      od::object object;
      if (value.get_object().get(object) != SUCCESS) return false;
      for (auto item : object) {
        od::field field;
        if (std::move(item).get(field) != SUCCESS) return false;
        std::string_view key;
        if (field.unescaped_key().get(key) != SUCCESS) return false;
        if (!skipChecked(field.value(), depth + 1)) return false;
      }
      return true;
    }
    case od::json_type::array: {
      od::array array;
      if (value.get_array().get(array) != SUCCESS) return false;
      for (auto item : array) {
        od::value element;
        if (std::move(item).get(element) != SUCCESS) return false;
        if (!skipChecked(element, depth + 1)) return false;
      }
      return true;
    }
    case od::json_type::string: {
      std::string_view text;
      return value.get_string().get(text) == SUCCESS;
    }
    case od::json_type::number: {
      od::number number;
      return value.get_number().get(number) == SUCCESS;
    }
    case od::json_type::boolean: {
      bool b;
      return value.get_bool().get(b) == SUCCESS;
    }
    case od::json_type::null:
      return isNull(value);
  }
  return false;
}

}  // namespace

bool EventLineDecoder::decodeDocument(od::document& doc, StringPool& pool, UsageEventParts& out) {
  od::object object;
  if (doc.get_object().get(object) != SUCCESS) return false;
  unsigned seen = 0;
  for (auto item : object) {
    od::field field;
    if (std::move(item).get(field) != SUCCESS) return false;
    std::string_view key;
    if (!rawKey(field, key) && field.unescaped_key().get(key) != SUCCESS) return false;
    const Key k = keyOf(key);
    od::value value = field.value();
    if (k == kUnknown) {
      if (!skipChecked(value)) return false;
      continue;
    }
    if (k == kFollowUp) {
      // Only a text marks a follow-up; any other value leaves the line a
      // plain run rather than spoiling it.
      std::string_view text;
      const bool isText = rawString(value, text) || value.get_string().get(text) == SUCCESS;
      if (!isText && !skipChecked(value)) return false;
      out.setFollowUp(isText && !text.empty());
      continue;
    }
    bool null = false;
    if (k < kTs) {
      std::string_view text;
      if (rawString(value, text) || value.get_string().get(text) == SUCCESS) {
        if (k == kTitle && titleLine_ != 0) {
          out.titleLine = titleLine_;
          seen |= 1u << k;
          continue;
        }
        const InternedText handle = intern(k, text, pool);
        switch (k) {
          case kDate: out.date = handle; break;
          case kEvent: out.event = handle; out.kind = usageKindOf(text); break;
          case kProject: out.project = handle; break;
          case kTitle: out.title = handle; break;
          case kTty: out.tty = handle; break;
          default: out.model = handle; break;
        }
        seen |= 1u << k;
        continue;
      }
      null = isNull(value);
    } else {
      std::int64_t number = 0;
      bool ok = value.get_int64().get(number) == SUCCESS;
      if (!ok) null = isNull(value);
      if (!ok && !null) {
        // Whole numbers written as 1.0 or 1e3 count; fractions and numbers
        // beyond 64 bits do not.
        const std::optional<std::int64_t> whole = hotjson::toInt64(value);
        if (!whole) return false;
        number = *whole;
        ok = true;
      }
      if (ok) {
        if (k == kTs) {
          out.ts = number;
        } else {
          out.setCount(k - kTokIn, number);
        }
        seen |= 1u << k;
        continue;
      }
    }
    // Null is "absent" for an optional key and wrong for a required one; any
    // other value of the wrong type spoils the line.
    if (!null || (kRequired & (1u << k))) return false;
    switch (k) {
      case kTitle: out.title = {}; out.titleLine = 0; break;
      case kTty: out.tty = {}; break;
      case kModel: out.model = {}; break;
      default: out.clearCount(k - kTokIn); break;
    }
    seen &= ~(1u << k);
  }
  if ((seen & kRequired) != kRequired) return false;
  // One object and nothing after it: the document has no location left.
  const char* rest = nullptr;
  return doc.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
}

void EventLineDecoder::fillFromCompact(StringPool& pool, UsageEventParts& out) {
  const CompactEventLine& c = compact_;
  out.ts = c.numbers[0];
  out.date = intern(kDate, c.texts[kDate], pool);
  out.event = intern(kEvent, c.texts[kEvent], pool);
  out.kind = usageKindOf(c.texts[kEvent]);
  out.project = intern(kProject, c.texts[kProject], pool);
  if (c.present & (1u << kTitle)) {
    if (titleLine_ != 0) {
      out.titleLine = titleLine_;
    } else {
      out.title = intern(kTitle, c.texts[kTitle], pool);
    }
  }
  if (c.present & (1u << kTty)) out.tty = intern(kTty, c.texts[kTty], pool);
  if (c.present & (1u << kModel)) out.model = intern(kModel, c.texts[kModel], pool);
  if (c.present & (1u << kFollowUp)) out.setFollowUp(!c.texts[kFollowUp].empty());
  for (int k = kTokIn; k <= kApiCalls; ++k) {
    if (!(c.present & (1u << k))) continue;
    out.setCount(k - kTokIn, c.numbers[k - kTs]);
  }
}

void EventLineDecoder::appendCompact(UsageEventList& out) {
  const CompactEventLine& c = compact_;
  StringPool& pool = out.pool();
  SharedPartsIndex::Key key;
  key.event = c.texts[kEvent];
  key.project = c.texts[kProject];
  key.hasTty = (c.present & (1u << kTty)) != 0;
  if (key.hasTty) key.tty = c.texts[kTty];
  key.hasModel = (c.present & (1u << kModel)) != 0;
  if (key.hasModel) key.model = c.texts[kModel];
  key.tsHigh = static_cast<std::int32_t>(c.numbers[0] >> 32);
  key.present = static_cast<std::uint8_t>((c.present >> kTokIn) & 0x1Fu);
  if ((c.present & (1u << kFollowUp)) && !c.texts[kFollowUp].empty()) key.present |= UsageEventParts::kFollowUpBit;
  key.titleInLog = titleLine_ != 0;
  const std::uint64_t hash = SharedPartsIndex::hashOf(key);
  // The day and the title are looked up while the index's slot comes in.
  index_.prefetch(hash);
  const InternedText date = intern(kDate, c.texts[kDate], pool);
  InternedText title;
  std::uint64_t titleLine = 0;
  if (c.present & (1u << kTitle)) {
    if (titleLine_ != 0) {
      titleLine = titleLine_;
    } else {
      title = intern(kTitle, c.texts[kTitle], pool);
    }
  }
  const usage_detail::SharedParts* shared = index_.find(key, hash, pool.serial());
  if (shared) {
    // The counts' numbers follow the time stamp's; those the record says are
    // absent are not read.
    if (UsageEvent::packNarrow(shared, c.numbers[0], date, title, titleLine, c.numbers + (kTokIn - kTs),
                               out.next())) {
      out.commit();
      return;
    }
  }
  // The long way: each text interned, the record looked up by its bytes.
  UsageEventParts parts;
  parts.titleInLog = key.titleInLog;
  fillFromCompact(pool, parts);
  const UsageEvent event = UsageEvent::pack(parts, pool);
  if (!shared && !event.sharedParts()->spilled) index_.add(hash, event.sharedParts());
  out.append(event);
}

bool EventLineDecoder::decodePadded(const char* line, std::size_t len, std::size_t capacity,
                                    StringPool& pool, UsageEventParts& out) {
  if (len > maxLineBytes_) {
    ++tooLong_;
    return false;
  }
  if (compactShortcut_ && compact_.read(line, len)) {
    fillFromCompact(pool, out);
    return true;
  }
  return decodeGeneral(line, len, capacity, pool, out);
}

bool EventLineDecoder::decodeGeneral(const char* line, std::size_t len, std::size_t capacity,
                                     StringPool& pool, UsageEventParts& out) {
  // The parser is made for the first line that needs it, sized once for
  // every usual line instead of growing line by line. On failure the line
  // allocates instead.
  if (parser_.capacity() == 0) {
    const auto sized = parser_.allocate(std::min(kUsualCapacity, maxLineBytes_));
    (void)sized;
  }
  od::document doc;
  auto error = parser_.iterate(line, len, capacity).get(doc);
  std::size_t parsed = len;
  if (error == simdjson::UTF8_ERROR) {
    scratch_ = text::repairUtf8(std::string_view(line, len));
    parsed = scratch_.size();
    scratch_.append(SIMDJSON_PADDING, ' ');
    error = parser_.iterate(scratch_.data(), parsed, scratch_.size()).get(doc);
  }
  bool ok = error == SUCCESS;
  if (ok) ok = decodeDocument(doc, pool, out);
  shrinkAfterLongLine(parsed);
  return ok;
}

EventLineDecoder::Counts EventLineDecoder::decodeLines(const char* data, std::size_t len,
                                                      UsageEventList& out,
                                                      std::optional<std::uint64_t> titlesInLogAt) {
  Counts counts;
  const char* p = data;
  const char* end = data + len;
  const char* limit = end + SIMDJSON_PADDING;
  while (p < end) {
    titleLine_ = titlesInLogAt ? *titlesInLogAt + static_cast<std::uint64_t>(p - data) + 1 : 0;
    // A line in the hook's compact form is found and read in one pass; only
    // the others are looked for a line feed first.
    const char* compactEnd = compactShortcut_ ? compact_.readLine(p, end) : nullptr;
    const char* lineEnd = compactEnd;
    if (!lineEnd) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      lineEnd = nl ? nl : end;
    }
    const auto n = static_cast<std::size_t>(lineEnd - p);
    if (n > 0) {
      ++counts.lines;
      if (n > maxLineBytes_) {
        ++tooLong_;
      } else if (compactEnd) {
        appendCompact(out);
        ++counts.events;
      } else {
        UsageEventParts parts;
        parts.titleInLog = titlesInLogAt.has_value();
        if (decodeGeneral(p, n, static_cast<std::size_t>(limit - p), out.pool(), parts)) {
          out.append(UsageEvent::pack(parts, out.pool()));
          ++counts.events;
        }
      }
    }
    p = lineEnd + 1;
  }
  titleLine_ = 0;
  return counts;
}

std::optional<UsageEvent> EventLineDecoder::decodeLine(std::string_view line, StringPool& pool) {
  std::string padded;
  padded.reserve(line.size() + SIMDJSON_PADDING);
  padded.append(line);
  padded.append(SIMDJSON_PADDING, ' ');
  UsageEventParts parts;
  if (!decodePadded(padded.data(), line.size(), padded.size(), pool, parts)) return std::nullopt;
  return UsageEvent::pack(parts, pool);
}

}  // namespace gp
