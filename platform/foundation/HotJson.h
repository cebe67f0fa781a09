#pragma once
// Field reads for the hot read paths (events log, transcript tails) on
// simdjson's on-demand parser. Every read reports a missing field, a wrong
// type or an unrepresentable number as nullopt; nothing throws.
//
// The number rules match gp::json: a whole number (also "1000.0") that fits in
// 64 signed bits reads as an integer; fractions, integers beyond 64 bits and
// anything not a number do not.
//
// On-demand objects are read forward; these helpers look a key up in any
// order (find_field_unordered), so fields may be read in any sequence. A
// field whose value has the wrong type may still be skipped by later reads.
// Keys are compared as written in the document (no unescaping).
//
// A lookup that runs into broken JSON further along the line returns nullopt,
// like a missing field, but may leave simdjson's document abandoned: reading
// another field of it then crashes. A caller that reads on after a nullopt
// checks `document.is_alive()` first and treats the line as unusable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace gp::hotjson {

std::optional<std::int64_t> toInt64(simdjson::ondemand::value value);
std::optional<double> toDouble(simdjson::ondemand::value value);
std::optional<bool> toBool(simdjson::ondemand::value value);
// Points into the parser's buffer: valid until the parser reads its next document.
std::optional<std::string_view> toStringView(simdjson::ondemand::value value);

std::optional<std::int64_t> getInt64(simdjson::ondemand::object& object, std::string_view key);
std::optional<double> getDouble(simdjson::ondemand::object& object, std::string_view key);
std::optional<bool> getBool(simdjson::ondemand::object& object, std::string_view key);
std::optional<std::string> getString(simdjson::ondemand::object& object, std::string_view key);
// As getString, without the copy; same lifetime as toStringView.
std::optional<std::string_view> getStringView(simdjson::ondemand::object& object,
                                              std::string_view key);
// The field as an object, for reading nested members.
std::optional<simdjson::ondemand::object> getObject(simdjson::ondemand::object& object,
                                                    std::string_view key);

}  // namespace gp::hotjson
