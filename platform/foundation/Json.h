#pragma once
// JSON documents (settings, history, defaults, manifests) on nlohmann/json.
//
// Number rules: integers and doubles stay apart as parsed. toInt64 takes any
// whole number that fits in 64 signed bits, also when written with a fraction
// part ("1000.0"); anything else (a fraction, out of range, not a number)
// gives nullopt, never a wrapped or undefined conversion. parse() reads an
// integer literal beyond 64 bits as a double outside the int64 range, so it
// never comes back as a (wrong) integer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Expected.h"

namespace gp::json {

struct WriteOptions {
  bool pretty = true;          // one member or element per line, indented
  int indent = 2;              // spaces per level when pretty
  bool spaceBeforeColon = false;  // pretty only: "key" : value instead of "key": value
  bool escapeSlash = true;     // "/" written as "\/"
  bool trailingNewline = false;
};

// Keys of every object in byte order. Compact output has no spaces at all
// ({"a":1,"b":[1,2]}); pretty output puts each member on its own line with
// `indent` spaces per level and writes empty containers as {} and []. Strings
// are written as UTF-8, with invalid bytes replaced by U+FFFD.
std::string writeSorted(const nlohmann::json& value, bool pretty = true);
std::string writeSorted(const nlohmann::json& value, const WriteOptions& options);
// The same, with every object's members in the order it holds them (a file
// of a person's, written back as they laid it out).
std::string writeInOrder(const nlohmann::ordered_json& value, const WriteOptions& options);

// Strict JSON (no comments, no trailing commas). Never throws; the error says
// where parsing stopped. Documents nested deeper than kMaxDepth are refused so
// that a hostile file cannot exhaust the stack of a recursive reader.
inline constexpr int kMaxDepth = 512;
Expected<nlohmann::json> parse(std::string_view text);
// The same, keeping each object's members in the order of the text.
Expected<nlohmann::ordered_json> parseInOrder(std::string_view text);

std::optional<std::int64_t> toInt64(const nlohmann::json& value);
// Any number (integers converted); nullopt for anything else.
std::optional<double> toDouble(const nlohmann::json& value);

}  // namespace gp::json
