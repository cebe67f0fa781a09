/*
 * Turns the age of a timestamp in seconds into a short text in the given language.
 */
#include "app/shell/RelativeTime.h"

#include <cmath>

#include "platform/foundation/DateFormat.h"

namespace gp {

std::string relativeTime(double lastSeen, double now, Lang lang, const Calendar& calendar) {
  if (lastSeen <= 0) return "";
  const double age = now - lastSeen;
  // Truncating keeps a count within its unit: 3,599 s is 59.98 minutes and reads 59m, not 60m.
  auto count = [age](double unit) { return std::to_string(static_cast<long long>(std::trunc(age / unit))); };
  if (age < 60) return L(lang, "刚刚", "just now");
  if (age < 3'600) return L(lang, count(60) + " 分钟前", count(60) + "m ago");
  if (age < 86'400) return L(lang, count(3'600) + " 小时前", count(3'600) + "h ago");
  if (age < 2'592'000) return L(lang, count(86'400) + " 天前", count(86'400) + "d ago");
  return datefmt::format(lastSeen, "yyyy/M/d", calendar);
}

}  // namespace gp
