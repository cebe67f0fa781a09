#pragma once
// A small strict JSON reader for the hook: one document parsed into a flat
// node list, strings decoded once. The hook is linked without shared
// libraries to start fast, so it carries this instead of a library parser.
//
// Numbers follow the rules of the app's readers: a whole number (also
// "1000.0") that fits in 64 signed bits reads as an integer; a number that
// overflows a double reads as absent. Nothing throws.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/hook/JsonValue.h"

namespace gp::hook {

class JsonDoc {
 public:
  // What a parse keeps. The whole text is always checked; the limits only
  // bound what is kept of it, so that a record of any size costs a bounded
  // document: a container nested deeper than `keepDepth` (the top value is
  // at depth 1) is kept empty; a string keeps at most its first
  // `maxStringBytes` bytes (a key at most `maxKeyBytes`), and the strings and
  // numbers other than keys together at most `maxTextBytes`; a cut string
  // ends on a whole character and says so (JsonValue::cut), a number that
  // does not fit reads as none. More than `maxNodes` kept values is no
  // document.
  struct Limits {
    int maxDepth = 128;
    int keepDepth = std::numeric_limits<int>::max();
    std::size_t maxStringBytes = std::numeric_limits<std::size_t>::max();
    std::size_t maxKeyBytes = std::numeric_limits<std::size_t>::max();
    std::size_t maxTextBytes = std::numeric_limits<std::size_t>::max();
    std::size_t maxNodes = std::numeric_limits<std::uint32_t>::max();
  };

  // What the hook keeps of a transcript record, whatever its size: every
  // field the hook reads lies in a container at depth 4 or less (the
  // members of a reply's content blocks); any text it compares whole comes
  // from the event's payload, which is at most a megabyte; no real record
  // comes near the node bound. Some 18 MiB at most.
  static constexpr Limits kRecordLimits{128, 4, (1u << 20) + 4096, 128, 8u << 20, 64 * 1024};

  // nullopt for text that is not exactly one JSON value (white space around
  // it allowed), or that nests deeper than `maxDepth`.
  static std::optional<JsonDoc> parse(std::string_view text, int maxDepth = 128);
  static std::optional<JsonDoc> parse(std::string_view text, const Limits& limits);

  JsonValue root() const { return JsonValue(this, 0); }

 private:
  friend class JsonValue;
  friend class JsonParser;
  enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    bool cut = false;         // String: only its first bytes are kept
    std::uint32_t end = 0;    // index one past this node's subtree
    std::uint32_t count = 0;  // Array: elements; Object: members (key and value nodes each)
    std::uint32_t offset = 0; // String, Number: where its text starts in text_
    std::uint32_t length = 0; // String, Number: its byte length
  };
  std::vector<Node> nodes_;
  std::string text_;  // decoded strings and number literals, back to back
};

}  // namespace gp::hook
