#pragma once
// A small strict JSON reader for the hook: one document parsed into a flat
// node list, strings decoded once. The hook is linked without shared
// libraries to start fast, so it carries this instead of a library parser.
//
// Numbers follow the rules of the app's readers: a whole number (also
// "1000.0") that fits in 64 signed bits reads as an integer; a number that
// overflows a double reads as absent. Nothing throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/hook/JsonValue.h"

namespace gp::hook {

class JsonDoc {
 public:
  // nullopt for text that is not exactly one JSON value (white space around
  // it allowed), or that nests deeper than `maxDepth`.
  static std::optional<JsonDoc> parse(std::string_view text, int maxDepth = 128);

  JsonValue root() const { return JsonValue(this, 0); }

 private:
  friend class JsonValue;
  friend class JsonParser;
  enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    std::uint32_t end = 0;    // index one past this node's subtree
    std::uint32_t count = 0;  // Array: elements; Object: members (key and value nodes each)
    std::uint32_t offset = 0; // String, Number: where its text starts in text_
    std::uint32_t length = 0; // String, Number: its byte length
  };
  std::vector<Node> nodes_;
  std::string text_;  // decoded strings and number literals, back to back
};

}  // namespace gp::hook
