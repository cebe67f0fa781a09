#pragma once
// The periods the statistics are asked for. Weeks start on Monday whatever
// the user's locale says.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/usage/TextPicker.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class TimeRange {
 public:
  enum Value : int { today = 0, week = 1, month = 2, all = 3 };

  constexpr TimeRange(Value v) : v_(v) {}  // NOLINT: a range is its case
  constexpr operator Value() const { return v_; }  // NOLINT: for switch

  static constexpr std::array<TimeRange, 4> allCases() {
    return {TimeRange(today), TimeRange(week), TimeRange(month), TimeRange(all)};
  }
  static std::optional<TimeRange> fromRaw(int raw);
  constexpr int rawValue() const { return static_cast<int>(v_); }

  std::string label(const TextPicker& texts) const;
  std::optional<std::string> deltaCaption(const TextPicker& texts) const;

  // The start of the range containing `now`, in whole seconds since 1970
  // (0 for `all`).
  std::int64_t lowerBound(double now, const Calendar& calendar) const;

  // The period just before the range, as [lo, hi); none for `all`.
  struct Bounds {
    std::int64_t lo;
    std::int64_t hi;
    bool operator==(const Bounds&) const = default;
  };
  std::optional<Bounds> previousBounds(double now, const Calendar& calendar) const;

 private:
  Value v_;
};

// Seconds to whole seconds, toward zero; non-finite or out-of-range values
// are held at the limits instead of being undefined.
std::int64_t truncateSeconds(double t);

}  // namespace gp
