/*
 * Turns small text files into single values in layers: readText bounds and validates the bytes,
 * the other content readers trim its result, and the two parsers accept a number only when the
 * whole text is one. The numeric file readers fold every failure into 0, so a caller can't tell a
 * missing file from a stored zero; the parsers keep the two apart with nullopt.
 */
#include "app/core/discovery/FileValues.h"

#include <charconv>
#include <cmath>

#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"

namespace gp::filevalues {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> readText(const std::string& path) {
  auto data = files::readFile(path, kMaxTextBytes, files::Links::refuse);
  if (!data || !text::isValidUtf8(*data)) return std::nullopt;
  return std::move(*data);
}

std::string readTrimmed(const std::string& path) {
  auto data = readText(path);
  return data ? text::trim(*data) : std::string();
}

// lstat describes a link itself rather than its target, which is how a link is recognised here and
// reported as 0.
double fileMTime(const std::string& path) {
  auto info = files::lstat(path);
  if (!info || info->kind == files::FileInfo::Kind::Symlink || !std::isfinite(info->mtime)) return 0;
  return info->mtime;
}

std::int64_t fileInt(const std::string& path) {
  auto data = readText(path);
  if (!data) return 0;
  return parseInt64(text::trim(*data)).value_or(0);
}

double fileEpoch(const std::string& path) {
  auto data = readText(path);
  if (!data) return 0;
  return parseDecimal(text::trim(*data)).value_or(0);
}

std::optional<std::int64_t> parseInt64(std::string_view s) {
  std::size_t digitsFrom = !s.empty() && (s.front() == '-' || s.front() == '+') ? 1 : 0;
  // True for "" as well as for a lone sign, so s.front() below has a character to read.
  if (digitsFrom == s.size()) return std::nullopt;
  for (std::size_t i = digitsFrom; i < s.size(); ++i) {
    if (!isDigit(s[i])) return std::nullopt;
  }
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  std::int64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // 9223372036854775808 passes the digit check, but from_chars reports it as out of range; it is
  // refused, not clamped.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parseDecimal(std::string_view s) {
  // Only the plain decimal form: no "inf", "nan" or hexadecimal digits.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // Without this, "+-5" would be read as -5 once its plus is gone.
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" do not.
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // "1e999" has the right form but no finite double, so it ends here.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace gp::filevalues
