/*
 * Turns times into text by a letter pattern and reads ISO 8601 stamps back into seconds since
 * 1970. format() splits the time into calendar parts once, then walks the pattern, copying
 * literals and handing each run of a letter to appendField(). parseISO8601() moves a Reader
 * strictly left to right, checks the ranges, and combines day count, time of day and offset into
 * one instant.
 */
#include "platform/foundation/DateFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/CivilTime.h"

namespace gp::datefmt {
namespace {

// The width counts digits only, so the sign comes on top: -5 at width 4 gives "-0005". Longer
// numbers are not cut.
void appendNumber(std::string& out, long long value, std::size_t width) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void appendField(std::string& out, char letter, std::size_t n, const Calendar::Parts& p) {
  const auto whole = static_cast<long long>(std::floor(p.second));
  switch (letter) {
    case 'y':
      if (n == 2) {
        appendNumber(out, std::llabs(p.year) % 100, 2);
      } else {
        appendNumber(out, p.year, n);
      }
      return;
    case 'M': appendNumber(out, p.month, n == 1 ? 1 : n); return;
    case 'd': appendNumber(out, p.day, n == 1 ? 1 : n); return;
    case 'H': appendNumber(out, p.hour, n == 1 ? 1 : n); return;
    case 'm': appendNumber(out, p.minute, n == 1 ? 1 : n); return;
    case 's': appendNumber(out, whole, n == 1 ? 1 : n); return;
    case 'S': {
      // parts() keeps the fraction to the microsecond; rounding here only
      // undoes the binary representation, the digits are then cut.
      const long long micros = std::llround((p.second - static_cast<double>(whole)) * 1e6);
      // The cap keeps a fraction that rounds to 1000000 at six digits, since a seventh would make
      // the padding length below wrap around.
      std::string digits = std::to_string(std::min(micros, 999999LL));
      // 5000 microseconds become "005000", from which "SSS" takes "005".
      digits.insert(0, 6 - digits.size(), '0');
      if (n <= 6) {
        out.append(digits, 0, n);
      } else {
        out += digits;
        out.append(n - 6, '0');
      }
      return;
    }
    default: out.append(n, letter); return;
  }
}

// A cursor over the text being parsed. The take methods and digits() move it only on success, so a
// failed attempt leaves the position for the next alternative.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool done() const { return pos_ == s_.size(); }
  bool peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++pos_;
    return true;
  }
  bool takeAny(std::string_view set) {
    if (pos_ >= s_.size() || set.find(s_[pos_]) == std::string_view::npos) return false;
    ++pos_;
    return true;
  }
  std::optional<int> digits(std::size_t count) {
    if (pos_ + count > s_.size()) return std::nullopt;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = s_[pos_ + i];
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    pos_ += count;
    return v;
  }
  bool digitNext() const { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; }
  // One or more digits read as a fraction; nullopt when there are none.
  std::optional<double> fraction() {
    double value = 0;
    double scale = 0.1;
    std::size_t n = 0;
    while (digitNext()) {
      if (n < 9) {  // finer than a nanosecond cannot change a double of today's times
        value += (s_[pos_] - '0') * scale;
        scale /= 10;
      }
      // Digits past the ninth are still consumed, or the zone after them would not be found.
      ++pos_;
      ++n;
    }
    if (n == 0) return std::nullopt;
    return value;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string format(double t, std::string_view pattern, const Calendar& calendar) {
  const Calendar::Parts p = calendar.parts(t);
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      // Two quotes outside a quoted run are one literal quote, so this is tested before a run is
      // opened.
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      // A quoted run; an unclosed quote runs to the end.
      std::size_t j = i + 1;
      while (j < pattern.size()) {
        if (pattern[j] == '\'') {
          // Inside a run a doubled quote is text and does not close it: 'o''clock' gives o'clock.
          if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
            out += '\'';
            j += 2;
            continue;
          }
          break;
        }
        out += pattern[j++];
      }
      // j is on the closing quote or at the pattern's end; in the second case i passes the size
      // and the loop ends.
      i = j + 1;
      continue;
    }
    if (!isAsciiLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    appendField(out, c, n, p);
    i += n;
  }
  return out;
}

std::string iso8601UTC(double t, bool withMilliseconds) {
  static const Calendar utc(TimeZone::utc());
  return format(t, withMilliseconds ? "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" : "yyyy-MM-dd'T'HH:mm:ss'Z'",
                utc);
}

std::optional<double> parseISO8601(std::string_view text) {
  Reader r(text);
  const auto year = r.digits(4);
  if (!year || !r.take('-')) return std::nullopt;
  const auto month = r.digits(2);
  if (!month || !r.take('-')) return std::nullopt;
  const auto day = r.digits(2);
  if (!day || !r.takeAny("Tt ")) return std::nullopt;
  const auto hour = r.digits(2);
  if (!hour || !r.take(':')) return std::nullopt;
  const auto minute = r.digits(2);
  if (!minute) return std::nullopt;
  int second = 0;
  double fraction = 0;
  if (r.take(':')) {
    const auto s = r.digits(2);
    if (!s) return std::nullopt;
    second = *s;
    if (r.takeAny(".,")) {
      const auto f = r.fraction();
      if (!f) return std::nullopt;
      fraction = *f;
    }
  }
  // The month is tested before the day because daysInMonth() uses it as an array index.
  if (*month < 1 || *month > 12 || *day < 1 || *day > civil::daysInMonth(*year, *month) ||
      *hour > 23 || *minute > 59 || second > 60) {  // 60: a leap second
    return std::nullopt;
  }

  int offset = 0;
  if (!r.takeAny("Zz")) {
    int sign = 0;
    if (r.take('+')) sign = 1;
    else if (r.take('-')) sign = -1;
    if (sign == 0) return std::nullopt;
    const auto oh = r.digits(2);
    if (!oh || *oh > 23) return std::nullopt;
    int om = 0;
    // "+05" may end here; otherwise two minute digits must follow, with or without the colon.
    if (!r.done()) {
      r.take(':');
      const auto m = r.digits(2);
      if (!m || *m > 59) return std::nullopt;
      om = *m;
    }
    offset = sign * (*oh * 3600 + om * 60);
  }
  if (!r.done()) return std::nullopt;

  // The offset is subtracted because a zone with a positive offset is ahead of UTC:
  // 1970-01-01T01:00+01:00 gives 0 + 3600 - 3600 = 0. A second of 60 needs no special case and
  // lands on the start of the next minute.
  const std::int64_t seconds = civil::daysFromCivil(*year, *month, *day) * 86400 +
                               std::int64_t{*hour} * 3600 + *minute * 60 + second - offset;
  return static_cast<double>(seconds) + fraction;
}

}  // namespace gp::datefmt
