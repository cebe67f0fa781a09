#include "app/usage/CompactEventLine.h"

#include <cstring>

namespace gp {
namespace {

using namespace eventkeys;

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Bytes of `x` that are zero, marked by their high bit.
inline std::uint64_t zeroBytes(std::uint64_t x) { return (x - kOnes) & ~x & kHighs; }

// The length of a text that starts at p and ends at the next quote, when
// every byte before it is printable ASCII other than a backslash; -1
// otherwise. Eight bytes a step: the caller guarantees readable bytes
// beyond the line.
inline long textLength(const char* p, const char* end) {
  for (const char* at = p; at < end; at += 8) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    const std::uint64_t quote = zeroBytes(w ^ (kOnes * '"'));
    // Control characters (below 0x20), backslashes, and bytes of 0x80 and up.
    const std::uint64_t odd = ((w - kOnes * 0x20) & ~w & kHighs) | zeroBytes(w ^ (kOnes * '\\')) | (w & kHighs);
    const std::uint64_t stop = quote | odd;
    if (!stop) continue;
    const long i = (at - p) + __builtin_ctzll(stop) / 8;
    if (!(quote & (stop & -stop))) return -1;  // the first stop is not the quote
    return p + i < end ? i : -1;
  }
  return -1;
}

// The position of the first quote in p[0, 16), or -1. A backslash before it
// makes the key unknown to keyOf, so it needs no check of its own.
inline long quoteWithin16(const char* p) {
  std::uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  if (const std::uint64_t q = zeroBytes(a ^ (kOnes * '"'))) return __builtin_ctzll(q) / 8;
  if (const std::uint64_t q = zeroBytes(b ^ (kOnes * '"'))) return 8 + __builtin_ctzll(q) / 8;
  return -1;
}

// A JSON integer without fraction or exponent that fits in 64 bits, with the
// byte after it a comma or the closing brace.
inline bool integer(const char*& p, const char* end, std::int64_t& out) {
  const bool negative = *p == '-';
  const char* digits = p + (negative ? 1 : 0);
  // The line ends with a brace, so the digits stop within it.
  const char* q = digits;
  std::uint64_t v = 0;
  for (unsigned d; (d = static_cast<unsigned char>(*q) - unsigned{'0'}) < 10 && q - digits < 19; ++q) v = v * 10 + d;
  const auto n = q - digits;
  // 19 digits may overflow: the general decoder judges those, like anything
  // with a leading zero, a fraction or an exponent.
  if (n == 0 || n >= 19 || (n > 1 && *digits == '0') || q >= end || (*q != ',' && *q != '}')) return false;
  out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  p = q;
  return true;
}

// Keys the status hook writes that no reader of the log uses (the client's
// session, an agent's id): passed over, as the general decoder passes over
// every key it does not know, when their value is a plain text or null.
inline bool passedOver(std::string_view key) { return key == "session" || key == "agent"; }

}  // namespace

bool CompactEventLine::read(const char* line, std::size_t len) {
  present = nulls = 0;
  const char* p = line;
  const char* const end = line + len;
  if (len < 2 || *p != '{' || end[-1] != '}') return false;
  ++p;
  for (;;) {
    if (*p != '"') return false;
    const char* const name = ++p;
    // The longest key has 11 bytes: its closing quote is among the next 16.
    const long n = quoteWithin16(name);
    if (n < 0 || name + n >= end) return false;
    p = name + n;
    const Key key = keyOf(std::string_view(name, static_cast<std::size_t>(n)));
    if (key == kUnknown) {
      if (!passedOver(std::string_view(name, static_cast<std::size_t>(n))) || *++p != ':') return false;
      ++p;
      if (*p == 'n') {
        if (end - p < 4 || std::memcmp(p, "null", 4) != 0) return false;
        p += 4;
      } else {
        if (*p != '"') return false;
        ++p;
        const long textLen = textLength(p, end);
        if (textLen < 0) return false;
        p += textLen + 1;
      }
      if (p >= end) return false;
      if (*p == '}') break;
      if (*p != ',') return false;
      ++p;
      continue;
    }
    const unsigned bit = 1u << key;
    if ((present | nulls) & bit) return false;  // a key twice
    if (*++p != ':') return false;
    ++p;
    if (*p == 'n') {
      if (end - p < 4 || std::memcmp(p, "null", 4) != 0 || (kRequired & bit)) return false;
      p += 4;
      nulls |= bit;
    } else if (key < kTs) {
      if (*p != '"') return false;
      ++p;
      const long textLen = textLength(p, end);
      if (textLen < 0) return false;
      texts[key] = std::string_view(p, static_cast<std::size_t>(textLen));
      p += textLen + 1;
      present |= bit;
    } else {
      if (!integer(p, end, numbers[key - kTs])) return false;
      present |= bit;
    }
    if (p >= end) return false;
    if (*p == '}') break;
    if (*p != ',') return false;
    ++p;
  }
  return p + 1 == end && (present & kRequired) == kRequired;
}

}  // namespace gp
