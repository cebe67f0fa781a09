#pragma once
// One line of the events log. Texts and the parts events share are handles
// into the string pool of the list that holds the event, so an event is read
// through that list (or a snapshot of it) and must not outlive every holder
// of the pool.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/usage/InternedText.h"

namespace gp {

// "agent": what a background agent spent, logged when it stopped; its tokens
// count as a "done"'s do, but it finishes no task and closes no run.
// "tally": calls outside the turns (a compaction's summary, titles), logged
// when the session's process ended; counted the same way.
enum class UsageKind : std::uint8_t { other, run, done, agent, tally };

// The twelve fields as plain values, in log order; used to build events.
struct UsageEventFields {
  std::int64_t ts = 0;
  std::string date;
  std::string event;
  std::string project;
  std::optional<std::string> title;
  std::optional<std::string> tty;
  std::optional<std::int64_t> tok_in;
  std::optional<std::int64_t> tok_out;
  std::optional<std::int64_t> tok_cache_w;
  std::optional<std::int64_t> tok_cache_r;
  std::optional<std::int64_t> api_calls;
  std::optional<std::string> model;
  bool followUp = false;  // "follow_up" written with a text that is not empty

  bool operator==(const UsageEventFields&) const = default;
};

class StringPool;

// An event as the decoder fills it in, one field at a time: every field in
// place, 104 bytes. UsageEvent::pack() turns it into the kept record.
struct UsageEventParts {
  static constexpr std::uint8_t kFollowUpBit = 1u << 7;

  void setCount(int c, std::int64_t value) {
    counts[c] = value;
    present |= static_cast<std::uint8_t>(1u << c);
  }
  void clearCount(int c) { present &= static_cast<std::uint8_t>(~(1u << c)); }
  void setFollowUp(bool on) {
    present = static_cast<std::uint8_t>(on ? present | kFollowUpBit : present & ~kFollowUpBit);
  }

  std::int64_t ts = 0;
  InternedText date, event, project, title, tty, model;
  std::int64_t counts[5] = {0, 0, 0, 0, 0};
  std::uint8_t present = 0;  // one bit per count, and kFollowUpBit
  UsageKind kind = UsageKind::other;
  // Titles left in the log: `title` stays absent and, when the line has a
  // title, titleLine is 1 + the offset of the line in the log.
  bool titleInLog = false;
  std::uint64_t titleLine = 0;
};

namespace usage_detail {
// What many events have in common, kept once per pool (StringPool::
// internRecord): every text but the title and the date, the upper half of
// the time stamp, which counts are present and whether the event spilled. Their
// number is bounded by the projects, terminals and models seen together,
// whatever the length of the log (the day would multiply it, so each event
// keeps its own).
struct SharedParts {
  InternedText event, project, tty, model;
  std::int32_t tsHigh = 0;
  std::uint8_t present = 0;  // as UsageEventParts::present
  UsageKind kind = UsageKind::other;
  bool spilled = false;  // the event's counts, title and date sit in the pool
  // The title stays in the log file: the event keeps where its line is, not
  // the text (every event of one list says the same, so this multiplies
  // nothing). No padding byte is left unset: records compare as bytes.
  bool titleInLog = false;
};
static_assert(sizeof(SharedParts) == 40);
inline constexpr SharedParts kNoSharedParts{};
}  // namespace usage_detail

// One kept event: 40 bytes. Its title and date are kept as 32-bit distances
// from its shared parts, which live in the same pool (0: absent). Counts are
// 32-bit. An event with a count outside 0..UINT32_MAX (none in real logs, but
// a line may say anything) or a text too far from its shared parts spills:
// its five counts at full width, its title and date go into the pool, with a
// pointer to them in place of the narrow counts, so no value is ever cut.
//
// An event of a whole-log list may leave its title in the log file
// (titleInLog()): the title's 32 bits then hold 1 + the offset of the event's
// line, and a line beyond 4 GiB spills with its full offset. title() is then
// absent; LoggedTitles reads the text back from the line.
class UsageEvent {
 public:
  enum Count : std::uint8_t { kTokIn, kTokOut, kTokCacheW, kTokCacheR, kApiCalls };

  UsageEvent() = default;
  static UsageEvent make(const UsageEventFields& fields, StringPool& pool);
  // The record for `parts`; its shared parts and any wide counts go into `pool`,
  // which must hold the texts of `parts`.
  static UsageEvent pack(const UsageEventParts& parts, StringPool& pool);
  // The record of an event whose shared parts the pool already holds
  // (`shared`, not spilled, what pack() would intern for it): its time stamp,
  // date, title (or, with titles in the log, titleLine: 1 + its line's
  // offset, 0 for none) and the counts `shared` says are present. False when
  // one of them does not fit the narrow form: pack() then spills the event.
  static bool packNarrow(const usage_detail::SharedParts* shared, std::int64_t ts, InternedText date,
                         InternedText title, std::uint64_t titleLine, const std::int64_t* counts,
                         UsageEvent& out);

  std::int64_t ts() const {
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(shared_->tsHigh)) << 32) | tsLow_);
  }
  std::string_view date() const { return dateText().view(); }
  std::string_view event() const { return shared_->event.view(); }
  std::string_view project() const { return shared_->project.view(); }
  // The kept title; absent for one left in the log (see titleLine()).
  std::optional<std::string_view> title() const { return titleText().optionalView(); }
  std::optional<std::string_view> tty() const { return shared_->tty.optionalView(); }
  std::optional<std::int64_t> tok_in() const { return count(kTokIn); }
  std::optional<std::int64_t> tok_out() const { return count(kTokOut); }
  std::optional<std::int64_t> tok_cache_w() const { return count(kTokCacheW); }
  std::optional<std::int64_t> tok_cache_r() const { return count(kTokCacheR); }
  std::optional<std::int64_t> api_calls() const { return count(kApiCalls); }
  std::optional<std::string_view> model() const { return shared_->model.optionalView(); }

  UsageKind kind() const { return shared_->kind; }
  bool isRun() const { return kind() == UsageKind::run; }
  bool isDone() const { return kind() == UsageKind::done; }
  // A run the client started itself after a background agent finished: the
  // task before it goes on rather than a new one beginning.
  bool isFollowUp() const {
    return isRun() && (shared_->present & UsageEventParts::kFollowUpBit);
  }
  // An event whose tokens and cost are counted: a "done", an "agent" or a "tally".
  bool carriesUsage() const {
    return kind() == UsageKind::done || kind() == UsageKind::agent || kind() == UsageKind::tally;
  }
  // Whether the line had a title, kept or left in the log.
  bool hasTitle() const { return titleInLog() ? titleWord() != 0 : titleText().present(); }
  bool titleInLog() const { return shared_->titleInLog; }
  // For a title left in the log: the offset of the event's line there.
  std::optional<std::uint64_t> titleLine() const {
    if (!titleInLog() || titleWord() == 0) return std::nullopt;
    return titleWord() - 1;
  }

  // A terminal that can pair a run with its done: present and not empty.
  bool hasTerminal() const { return shared_->tty.presentAndNonEmpty(); }

  // Absent counts read as 0 wherever tokens are added up.
  std::int64_t countOr0(Count c) const {
    if (!((shared_->present >> c) & 1u)) return 0;
    return shared_->spilled ? spill()->counts[c] : counts_[c];
  }
  std::optional<std::int64_t> count(Count c) const {
    if (!((shared_->present >> c) & 1u)) return std::nullopt;
    return countOr0(c);
  }

  // The handles, for grouping by identity within one list.
  InternedText dateText() const {
    return shared_->spilled ? InternedText(spill()->date) : textAt(dateAt_);
  }
  InternedText projectText() const { return shared_->project; }
  InternedText titleText() const {
    if (titleInLog()) return InternedText();
    return shared_->spilled ? InternedText(reinterpret_cast<const char*>(spill()->title)) : textAt(titleAt_);
  }
  InternedText ttyText() const { return shared_->tty; }
  InternedText modelText() const { return shared_->model; }

  UsageEventFields fields() const;

  // The parts this event shares with others, as its pool keeps them.
  const usage_detail::SharedParts* sharedParts() const { return shared_; }

 private:
  struct Spill {
    std::int64_t counts[5];
    std::uintptr_t title;  // the kept title's address, or (titleInLog) 1 + its line's offset
    const char* date;
  };
  static_assert(sizeof(std::uintptr_t) >= sizeof(std::uint64_t));
  // The title as stored: a distance or address, or 1 + a line's offset.
  std::uint64_t titleWord() const {
    if (shared_->spilled) return spill()->title;
    return static_cast<std::uint32_t>(titleAt_);
  }
  const Spill* spill() const {
    const Spill* s;
    std::memcpy(&s, counts_, sizeof s);
    return s;
  }
  InternedText textAt(std::int32_t distance) const {
    if (distance == 0) return InternedText();
    const auto at = reinterpret_cast<std::uintptr_t>(shared_) +
                    static_cast<std::uintptr_t>(static_cast<std::intptr_t>(distance));
    return InternedText(reinterpret_cast<const char*>(at));
  }

  const usage_detail::SharedParts* shared_ = &usage_detail::kNoSharedParts;
  std::uint32_t tsLow_ = 0;
  std::int32_t titleAt_ = 0, dateAt_ = 0;  // titleInLog: titleAt_'s bits are 1 + a line's offset
  // The counts, or (spilled) the address of the event's Spill in the pool.
  std::uint32_t counts_[5] = {0, 0, 0, 0, 0};
};

// The cached list must cost no more than this per event beyond its texts.
static_assert(sizeof(UsageEvent) <= 40, "UsageEvent grew past its memory budget");
static_assert(sizeof(InternedText) <= 2 * sizeof(std::uint32_t) && std::is_trivially_copyable_v<InternedText>);

UsageKind usageKindOf(std::string_view event);

}  // namespace gp
