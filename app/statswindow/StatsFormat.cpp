/*
 * Formats numbers and times as short texts without keeping state. Functions that take the settings
 * choose between Chinese and English through L; the others give the same text in both languages.
 */
#include "app/statswindow/StatsFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/settings/Localization.h"
#include "platform/foundation/DateFormat.h"

namespace gp::statsfmt {
namespace {

// Fixed decimals, independent of the process's locale.
std::string fixed(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string duration(std::int64_t s) {
  if (s < 60) return std::to_string(s) + "s";
  // Minutes are cut, not rounded: 119 seconds give "1m". From an hour on, one decimal is kept, so
  // 5400 gives "1.5h".
  if (s < 3600) return std::to_string(s / 60) + "m";
  return fixed(static_cast<double>(s) / 3600.0, 1) + "h";
}

std::string usd(double x) {
  // Written as a negation so that NaN also ends up here, along with zero and negative amounts.
  if (!(x > 0)) return "$0";
  if (x < 0.01) return "~<$0.01";
  return "~$" + fixed(x, 2);
}

std::string resetCountdown(double resetsAt, double now, const AppSettings& s) {
  const double left = resetsAt - now;
  if (!(left > 0)) return L(s, "即将重置", "resetting soon");
  // The largest unit that fits at least once is used and its remainder dropped: 47 hours left read
  // as 1 day.
  if (const auto days = static_cast<std::int64_t>(left / 86400); days >= 1) {
    const std::string n = std::to_string(days);
    return L(s, n + " 天后重置", "resets in " + n + "d");
  }
  if (const auto hours = static_cast<std::int64_t>(left / 3600); hours >= 1) {
    const std::string n = std::to_string(hours);
    return L(s, n + " 小时后重置", "resets in " + n + "h");
  }
  // With less than a minute left this still says 1 rather than 0.
  const std::string n = std::to_string(std::max<std::int64_t>(1, static_cast<std::int64_t>(left / 60)));
  return L(s, n + " 分钟后重置", "resets in " + n + "m");
}

std::string monthDay(double t, const Calendar& calendar) { return datefmt::format(t, "M/d", calendar); }

std::string weekday(double t, const Calendar& calendar, const AppSettings& s) {
  static constexpr const char* kZh[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
  static constexpr const char* kEn[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // Weekday 1 is Monday in these tables; the clamp keeps any other number from indexing outside
  // them.
  const int i = std::clamp(calendar.parts(t).weekday, 1, 7) - 1;
  return L(s, kZh[i], kEn[i]);
}

std::int64_t rounded(double v) {
  // llround has no valid result beyond the 64-bit range, which ends near 9.22e18, so magnitudes
  // from 9e18 up also give 0.
  return std::isfinite(v) && std::fabs(v) < 9e18 ? static_cast<std::int64_t>(std::llround(v)) : 0;
}

}  // namespace gp::statsfmt
