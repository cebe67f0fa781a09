#pragma once
// Reads a log line in the one compact form the status hook writes: a flat
// object without spaces, listed keys only, each at most once (and the hook's
// "session" and "agent", which no reader uses: passed over), texts of
// printable ASCII without escapes, integers written plainly. That is nearly
// every line, and reading it takes one pass with no general JSON parser.
// Anything else (spaces, escapes, other bytes, other keys, fractions, lines
// that are no event) is not judged here: the caller hands it to the general
// decoder, so the two always agree on what a line means.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/usage/EventKeys.h"

namespace gp {

struct CompactEventLine {
  std::string_view texts[eventkeys::kTextKeys];  // into the line
  std::int64_t numbers[eventkeys::kKeysWithNumbers];
  unsigned present = 0;  // one bit per key with a value
  unsigned nulls = 0;    // one bit per optional key written as null

  // True when line[0, len) is in the compact form and holds the required
  // keys; at least 16 readable bytes must follow it.
  bool read(const char* line, std::size_t len) { return readLine(line, line + len) == line + len; }
  // Reads the line that starts at `line` without knowing where it ends: when
  // it is in the compact form, holds the required keys and is followed by a
  // line feed or by `limit`, gives the end of the line (its closing brace
  // + 1), else null. Nothing in the form reaches past a line feed, so
  // one pass both finds the line and reads it. At least 16 readable bytes
  // must follow `limit`.
  const char* readLine(const char* line, const char* limit);
};

}  // namespace gp
