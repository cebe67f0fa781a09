/*
 * Turns the distance between two clock readings into short countdown texts. Both formatters take
 * their whole seconds from secondsUntil, so they agree on when a reset is due, and then split that
 * count with integer division, which drops the remainder instead of rounding.
 */
#include "app/widgets/ResetText.h"

#include <algorithm>
#include <cmath>

namespace gp::ResetText {

std::int64_t secondsUntil(double resetsAt, double now) {
  constexpr double kLimit = 1e12;
  double d = resetsAt - now;
  // Tested before the clamp, which would let NaN through; casting NaN to an integer is undefined
  // behaviour.
  if (std::isnan(d)) return 0;
  d = std::clamp(d, -kLimit, kLimit);
  return static_cast<std::int64_t>(std::trunc(d));
}

std::string fmtResetIn(double resetsAt, double now) {
  const std::int64_t s = secondsUntil(resetsAt, now);
  if (s <= 0) return "0m";
  // From 1 to 59 seconds the division gives 0, which would read as already due, so the text is
  // held at "1m".
  if (s < 3600) return std::to_string(std::max<std::int64_t>(1, s / 60)) + "m";
  return std::to_string(s / 3600) + "h" + std::to_string((s % 3600) / 60) + "m";
}

WeekRemaining weekRemaining(double resetsAt, double now, Lang lang) {
  const std::int64_t s = secondsUntil(resetsAt, now);
  auto n = [](std::int64_t v) { return std::to_string(v); };
  if (s <= 0) return {L(lang, "将重置", "now"), L(lang, "本周配额即将重置", "Weekly quota resetting")};
  // For 90061 s, d = 1 and h = 3661 / 3600 = 1: the capsule reads "1d" and the tooltip adds the
  // hour.
  if (s >= 86400) {
    const std::int64_t d = s / 86400, h = (s % 86400) / 3600;
    return {n(d) + "d", lang == Lang::en
                            ? "Weekly quota resets in " + n(d) + "d " + n(h) + "h"
                            : "本周配额 " + n(d) + " 天 " + n(h) + " 小时后重置"};
  }
  if (s < 3600) {
    const std::int64_t m1 = std::max<std::int64_t>(1, s / 60);
    return {n(m1) + "m", lang == Lang::en ? "Weekly quota resets in " + n(m1) + "m"
                                          : "本周配额 " + n(m1) + " 分钟后重置"};
  }
  const std::int64_t H = s / 3600, m = (s % 3600) / 60;
  return {n(H) + "h", lang == Lang::en ? "Weekly quota resets in " + n(H) + "h " + n(m) + "m"
                                       : "本周配额 " + n(H) + " 小时 " + n(m) + " 分后重置"};
}

}  // namespace gp::ResetText
