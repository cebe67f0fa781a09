#pragma once
// One line of the events log. Texts are handles into the string pool of the
// list that holds the event, so an event is read through that list (or a
// snapshot of it) and must not outlive every holder of the pool.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/usage/InternedText.h"

namespace gp {

// "agent": what a background agent spent, logged when it stopped; its tokens
// count as a "done"'s do, but it finishes no task and closes no run.
enum class UsageKind : std::uint8_t { other, run, done, agent };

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
};

class StringPool;

class UsageEvent {
 public:
  enum Count : std::uint8_t { kTokIn, kTokOut, kTokCacheW, kTokCacheR, kApiCalls };

  UsageEvent() = default;
  static UsageEvent make(const UsageEventFields& fields, StringPool& pool);

  std::int64_t ts() const { return ts_; }
  std::string_view date() const { return date_.view(); }
  std::string_view event() const { return event_.view(); }
  std::string_view project() const { return project_.view(); }
  std::optional<std::string_view> title() const { return title_.optionalView(); }
  std::optional<std::string_view> tty() const { return tty_.optionalView(); }
  std::optional<std::int64_t> tok_in() const { return count(kTokIn); }
  std::optional<std::int64_t> tok_out() const { return count(kTokOut); }
  std::optional<std::int64_t> tok_cache_w() const { return count(kTokCacheW); }
  std::optional<std::int64_t> tok_cache_r() const { return count(kTokCacheR); }
  std::optional<std::int64_t> api_calls() const { return count(kApiCalls); }
  std::optional<std::string_view> model() const { return model_.optionalView(); }

  UsageKind kind() const { return kind_; }
  bool isRun() const { return kind_ == UsageKind::run; }
  bool isDone() const { return kind_ == UsageKind::done; }
  // A run the client started itself after a background agent finished: the
  // task before it goes on rather than a new one beginning.
  bool isFollowUp() const { return kind_ == UsageKind::run && (present_ & kFollowUpBit); }
  // An event whose tokens and cost are counted: a "done" or an "agent".
  bool carriesUsage() const { return kind_ == UsageKind::done || kind_ == UsageKind::agent; }
  // A terminal that can pair a run with its done: present and not empty.
  bool hasTerminal() const { return tty_.presentAndNonEmpty(); }

  // Absent counts read as 0 wherever tokens are added up.
  std::int64_t countOr0(Count c) const { return (present_ >> c) & 1u ? counts_[c] : 0; }
  std::optional<std::int64_t> count(Count c) const {
    if (!((present_ >> c) & 1u)) return std::nullopt;
    return counts_[c];
  }

  // The handles, for grouping by identity within one list.
  InternedText dateText() const { return date_; }
  InternedText projectText() const { return project_; }
  InternedText titleText() const { return title_; }
  InternedText ttyText() const { return tty_; }
  InternedText modelText() const { return model_; }

  UsageEventFields fields() const;

 private:
  friend class EventLineDecoder;

  void setCount(int c, std::int64_t value) {
    counts_[c] = value;
    present_ |= static_cast<std::uint8_t>(1u << c);
  }
  void clearCount(int c) { present_ &= static_cast<std::uint8_t>(~(1u << c)); }
  void setFollowUp(bool on) {
    present_ = static_cast<std::uint8_t>(on ? present_ | kFollowUpBit : present_ & ~kFollowUpBit);
  }
  static constexpr std::uint8_t kFollowUpBit = 1u << 7;

  std::int64_t ts_ = 0;
  InternedText date_, event_, project_, title_, tty_, model_;
  std::int64_t counts_[5] = {0, 0, 0, 0, 0};
  std::uint8_t present_ = 0;  // one bit per Count, and kFollowUpBit
  UsageKind kind_ = UsageKind::other;
};

// The cached list must cost no more than this per event beyond its texts.
static_assert(sizeof(UsageEvent) <= 104, "UsageEvent grew past its memory budget");
static_assert(sizeof(InternedText) <= 2 * sizeof(std::uint32_t) && std::is_trivially_copyable_v<InternedText>);

UsageKind usageKindOf(std::string_view event);

}  // namespace gp
