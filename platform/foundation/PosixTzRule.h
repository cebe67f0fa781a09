#pragma once
// A zone described by a POSIX TZ rule text such as "CET-1CEST,M3.5.0,M10.5.0/3".
// Zone files use one to say what happens after their last listed transition,
// and TZ may hold one directly.
#include <cstdint>
#include <optional>
#include <string_view>

namespace gp {

class PosixTzRule {
 public:
  // nullopt unless the whole text is a valid rule.
  static std::optional<PosixTzRule> parse(std::string_view text);

  // Seconds east of UTC in force at the given instant (seconds since 1970).
  std::int32_t offsetAt(std::int64_t utc) const;
  std::int32_t standardOffset() const { return stdOffset_; }

 private:
  struct Change {
    enum class Kind { JulianNoLeap, ZeroBasedDay, MonthWeekDay } kind = Kind::MonthWeekDay;
    int day = 0;      // Jn (1-365) or n (0-365)
    int month = 0;    // Mm.w.d
    int week = 0;
    int weekday = 0;  // 0 = Sunday
    std::int32_t time = 7200;  // local seconds after midnight, may be negative or past 24 h
  };

  static std::optional<Change> parseChange(std::string_view& s);
  // The instant (UTC) at which the change happens in the given year, the local
  // clock then running at `offsetBefore`.
  static std::int64_t instant(const Change& c, std::int64_t year, std::int32_t offsetBefore);

  std::int32_t stdOffset_ = 0;
  std::int32_t dstOffset_ = 0;
  bool hasDst_ = false;
  Change start_;
  Change end_;
};

}  // namespace gp
