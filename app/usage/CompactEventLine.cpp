#include "app/usage/CompactEventLine.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gp {
namespace {

using namespace eventkeys;

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

inline std::uint64_t word64(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Bytes of `x` that are zero, marked by their high bit.
inline std::uint64_t zeroBytes(std::uint64_t x) { return (x - kOnes) & ~x & kHighs; }

// The length of a text that starts at p and ends at the next quote, when
// every byte before it is printable ASCII other than a backslash; -1
// otherwise. Sixteen bytes a step (eight without SSE2): the caller
// guarantees readable bytes beyond the line. Most texts of the log (days,
// terminals, names) end within the first step, so the loop is rarely taken
// twice.
[[gnu::always_inline]] inline long textLength(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  for (const char* at = p; at < end; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
    // Signed bytes: below 0x20 are control characters and 0x80 and up.
    const auto odd = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmplt_epi8(v, space))));
    const unsigned stop = quotes | odd;
    if (!stop) continue;
    const long i = (at - p) + __builtin_ctz(stop);
    if (!(quotes & (stop & -stop))) return -1;  // the first stop is not the quote
    return p + i < end ? i : -1;
  }
  return -1;
#else
  for (const char* at = p; at < end; at += 8) {
    const std::uint64_t w = word64(at);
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
#endif
}

// The position of the first quote in p[0, 16), or -1. A backslash before it
// makes the key unknown to keyOf, so it needs no check of its own.
inline long quoteWithin16(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
  return quotes ? __builtin_ctz(quotes) : -1;
#else
  const std::uint64_t a = word64(p), b = word64(p + 8);
  if (const std::uint64_t q = zeroBytes(a ^ (kOnes * '"'))) return __builtin_ctzll(q) / 8;
  if (const std::uint64_t q = zeroBytes(b ^ (kOnes * '"'))) return 8 + __builtin_ctzll(q) / 8;
  return -1;
#endif
}

// How many of the eight bytes of `w` (in memory order) are decimal digits
// before the first that is not. A borrow or carry from a byte that is no
// digit reaches only the bytes after it, so the first one is found exactly.
inline unsigned leadingDigits(std::uint64_t w) {
  const std::uint64_t notDigit = ((w - kOnes * '0') | (w + kOnes * 0x46)) & kHighs;
  return notDigit ? static_cast<unsigned>(__builtin_ctzll(notDigit)) / 8 : 8;
}

// The value of the first `n` (1 to 8) digits of `w`, in memory order:
// eight digits at once, the missing ones as leading zeros.
inline std::uint64_t digitsValue(std::uint64_t w, unsigned n) {
  std::uint64_t v = (w - kOnes * '0') << (8 * (8 - n));
  v = (v * 10) + (v >> 8);  // pairs
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
  return v;
}

// A JSON integer without fraction or exponent that fits in 64 bits, with the
// byte after it a comma or the closing brace. Its digits are read eight at a
// time.
inline bool integer(const char*& p, const char* end, std::int64_t& out) {
  const bool negative = *p == '-';
  const char* digits = p + (negative ? 1 : 0);
  const std::uint64_t first = word64(digits);
  unsigned n = leadingDigits(first);
  std::uint64_t v = 0;
  if (n == 8) {
    const std::uint64_t second = word64(digits + 8);
    const unsigned more = leadingDigits(second);
    if (more == 8) {
      // 16 digits and more, one at a time: 19 may overflow, so the general
      // decoder judges those, like anything with a leading zero, a fraction
      // or an exponent.
      const char* q = digits;
      for (unsigned d; (d = static_cast<unsigned char>(*q) - unsigned{'0'}) < 10 && q - digits < 19; ++q) v = v * 10 + d;
      n = static_cast<unsigned>(q - digits);
      if (n >= 19 || *digits == '0' || q >= end || (*q != ',' && *q != '}')) return false;
      out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
      p = q;
      return true;
    }
    v = digitsValue(first, 8);
    if (more > 0) {
      static constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
      v = v * kTens[more] + digitsValue(second, more);
    }
    n += more;
  } else if (n > 0) {
    v = digitsValue(first, n);
  }
  const char* q = digits + n;
  if (n == 0 || (n > 1 && *digits == '0') || q >= end || (*q != ',' && *q != '}')) return false;
  out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  p = q;
  return true;
}

// The keys in the order the status hook writes them: after each, the one
// that usually follows (on a "done" line; a "run" line goes on with its
// session), or kUnknown.
constexpr Key kFollowing[kUnknown] = {
    /* date */ kEvent,       /* event */ kProject,      /* project */ kTitle,   /* title */ kTty,
    /* tty */ kTokIn,        /* model */ kUnknown,      /* follow_up */ kUnknown, /* ts */ kDate,
    /* tok_in */ kTokOut,    /* tok_out */ kTokCacheW,  /* tok_cache_w */ kTokCacheR,
    /* tok_cache_r */ kApiCalls, /* api_calls */ kModel,
};

// Up to eight bytes in memory order, as a little-endian load gives them.
constexpr std::uint64_t pack(std::string_view bytes) {
  std::uint64_t w = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) w |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return w;
}

// Each key as written, quotes and colon included, as two words and the masks
// of their bytes, so that "is the next key this one" is two compares. Worked
// out when the program is built.
class KeyPatterns {
 public:
  constexpr KeyPatterns() {
    constexpr const char* kWritten[kUnknown] = {
        "\"date\":", "\"event\":", "\"project\":", "\"title\":", "\"tty\":", "\"model\":", "\"follow_up\":",
        "\"ts\":", "\"tok_in\":", "\"tok_out\":", "\"tok_cache_w\":", "\"tok_cache_r\":", "\"api_calls\":"};
    for (int k = 0; k < kUnknown; ++k) {
      const std::string_view written(kWritten[k]);
      const std::size_t n = written.size();
      length_[k] = n;
      word_[k][0] = pack(written.substr(0, 8));
      word_[k][1] = pack(n > 8 ? written.substr(8) : std::string_view());
      mask_[k][0] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
      mask_[k][1] = n <= 8 ? 0 : n >= 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (n - 8))) - 1;
    }
  }
  // Whether the bytes at p begin with `key` as written (16 readable bytes).
  bool at(const char* p, Key key) const {
    if constexpr (std::endian::native != std::endian::little) return false;
    return ((word64(p) ^ word_[key][0]) & mask_[key][0]) == 0 &&
           ((word64(p + 8) ^ word_[key][1]) & mask_[key][1]) == 0;
  }
  std::size_t length(Key key) const { return length_[key]; }
  // The same for "session", which the readers pass over: ten bytes.
  bool atSession(const char* p) const {
    if constexpr (std::endian::native != std::endian::little) return false;
    return word64(p) == kSession[0] && (word64(p + 8) & 0xFFFF) == kSession[1];
  }
  static constexpr std::size_t sessionLength() { return 10; }

 private:
  static constexpr std::uint64_t kSession[2] = {pack("\"session"), pack("\":")};

  std::uint64_t word_[kUnknown][2] = {};
  std::uint64_t mask_[kUnknown][2] = {};
  std::size_t length_[kUnknown] = {};
};

constexpr KeyPatterns kKeyPatterns;

// Keys the status hook writes that no reader of the log uses (the client's
// session, an agent's id): passed over, as the general decoder passes over
// every key it does not know, when their value is a plain text or null.
inline bool passedOver(std::string_view key) {
  return (key.size() == 7 && is<7>(key, "session")) || (key.size() == 5 && is<5>(key, "agent"));
}


// What follows a value the reader passes over: another key, the line's
// closing brace, or something the compact form never holds.
enum class CompactNext { key, closed, bad };

[[gnu::always_inline]] inline CompactNext passCompactSeparator(const char*& p, const char* end) {
  if (p >= end) return CompactNext::bad;
  if (*p == '}') return CompactNext::closed;
  if (*p != ',') return CompactNext::bad;
  ++p;
  return CompactNext::key;
}

// A text value whose opening quote is behind `p`, and what follows it.
[[gnu::always_inline]] inline CompactNext passCompactText(const char*& p, const char* end) {
  const long textLen = textLength(p, end);
  if (textLen < 0) return CompactNext::bad;
  p += textLen + 1;
  return passCompactSeparator(p, end);
}

}  // namespace

const char* CompactEventLine::readLine(const char* line, const char* const end) {
  present = nulls = 0;
  const char* p = line;
  if (p >= end || *p != '{') return nullptr;
  ++p;
  Key expected = kTs;
  for (;;) {
    // The key the hook writes next, told by one compare; any other the long way.
    Key key;
    if (expected != kUnknown && kKeyPatterns.at(p, expected)) {
      key = expected;
      p += kKeyPatterns.length(key);
    } else if (kKeyPatterns.atSession(p)) {
      // Every line the hook writes ends with its session: a text passed over.
      p += kKeyPatterns.sessionLength();
      if (*p != '"') return nullptr;
      ++p;
      const CompactNext next = passCompactText(p, end);
      if (next == CompactNext::bad) return nullptr;
      if (next == CompactNext::closed) break;
      expected = kUnknown;
      continue;
    } else {
      if (*p != '"') return nullptr;
      const char* const name = ++p;
      // The longest key has 11 bytes: its closing quote is among the next 16.
      const long n = quoteWithin16(name);
      if (n < 0 || name + n >= end) return nullptr;
      p = name + n;
      const std::string_view word(name, static_cast<std::size_t>(n));
      key = keyOf(word);
      if (*++p != ':') return nullptr;
      ++p;
      if (key == kUnknown) {
        if (!passedOver(word)) return nullptr;
        CompactNext next;
        if (*p == 'n') {
          if (end - p < 4 || std::memcmp(p, "null", 4) != 0) return nullptr;
          p += 4;
          next = passCompactSeparator(p, end);
        } else {
          if (*p != '"') return nullptr;
          ++p;
          next = passCompactText(p, end);
        }
        if (next == CompactNext::bad) return nullptr;
        if (next == CompactNext::closed) break;
        expected = kUnknown;
        continue;
      }
    }
    const unsigned bit = 1u << key;
    if ((present | nulls) & bit) return nullptr;  // a key twice
    if (*p == 'n') {
      if (end - p < 4 || std::memcmp(p, "null", 4) != 0 || (kRequired & bit)) return nullptr;
      p += 4;
      nulls |= bit;
    } else if (key < kTs) {
      if (*p != '"') return nullptr;
      ++p;
      const long textLen = textLength(p, end);
      if (textLen < 0) return nullptr;
      texts[key] = std::string_view(p, static_cast<std::size_t>(textLen));
      p += textLen + 1;
      present |= bit;
    } else {
      if (!integer(p, end, numbers[key - kTs])) return nullptr;
      present |= bit;
    }
    if (p >= end) return nullptr;
    if (*p == '}') break;
    if (*p != ',') return nullptr;
    ++p;
    expected = kFollowing[key];
  }
  // p is at the closing brace, inside the line: a byte after it is readable.
  const char* const after = p + 1;
  if ((present & kRequired) != kRequired || (after != end && *after != '\n')) return nullptr;
  return after;
}

}  // namespace gp
