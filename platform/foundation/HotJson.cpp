// Safe field reads over simdjson's on-demand API: error codes only, and
// numbers range-checked before any conversion.
#include "platform/foundation/HotJson.h"

#include <cmath>
#include <limits>

namespace gp::hotjson {
namespace {

using simdjson::ondemand::number_type;

// Every lookup error becomes nullopt, so a missing key and broken JSON look the same to the
// getters below. The returned value is a position in the document, not a copy: read it before
// looking up another field of the object.
std::optional<simdjson::ondemand::value> field(simdjson::ondemand::object& object,
                                               std::string_view key) {
  simdjson::ondemand::value value;
  if (object.find_field_unordered(key).get(value) != simdjson::SUCCESS) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> toInt64(simdjson::ondemand::value value) {
  // Peek at the kind, then read with the matching getter. (get_number() is
  // avoided: this simdjson returns 0 for doubles with 19 or more digits.)
  number_type kind{};
  if (value.get_number_type().get(kind) != simdjson::SUCCESS) return std::nullopt;
  switch (kind) {
    case number_type::signed_integer: {
      std::int64_t i = 0;
      // Fails for integers below -2^63.
      if (value.get_int64().get(i) != simdjson::SUCCESS) return std::nullopt;
      return i;
    }
    case number_type::unsigned_integer:
      return std::nullopt;  // 2^63 and above, or beyond 64 bits
    case number_type::floating_point_number: {
      double d = 0;
      if (value.get_double().get(d) != simdjson::SUCCESS) return std::nullopt;
      // Checked before the cast, which is undefined for a value int64 cannot hold. 1000.0 passes,
      // 1.5 fails the trunc test. The upper bound is exclusive because 2^63 is one above the
      // largest int64, while -2^63 itself fits.
      if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
      return static_cast<std::int64_t>(d);
    }
  }
  // Reached for a number kind without a case above, which counts as unrepresentable.
  return std::nullopt;
}

// Whole numbers are accepted too, so 3 reads as 3.0; very long integers are rounded to the nearest
// double.
std::optional<double> toDouble(simdjson::ondemand::value value) {
  double d = 0;
  if (value.get_double().get(d) != simdjson::SUCCESS || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<bool> toBool(simdjson::ondemand::value value) {
  bool b = false;
  if (value.get_bool().get(b) != simdjson::SUCCESS) return std::nullopt;
  return b;
}

// Escapes in the value are resolved, so a\/b in the document arrives as a/b, unlike keys. An empty
// string is a result, not nullopt.
std::optional<std::string_view> toStringView(simdjson::ondemand::value value) {
  std::string_view s;
  if (value.get_string().get(s) != simdjson::SUCCESS) return std::nullopt;
  return s;
}

std::optional<std::int64_t> getInt64(simdjson::ondemand::object& object, std::string_view key) {
  auto v = field(object, key);
  return v ? toInt64(*v) : std::nullopt;
}

std::optional<double> getDouble(simdjson::ondemand::object& object, std::string_view key) {
  auto v = field(object, key);
  return v ? toDouble(*v) : std::nullopt;
}

std::optional<bool> getBool(simdjson::ondemand::object& object, std::string_view key) {
  auto v = field(object, key);
  return v ? toBool(*v) : std::nullopt;
}

// Copies the text, so the result stays usable after the parser moves on to its next document.
std::optional<std::string> getString(simdjson::ondemand::object& object, std::string_view key) {
  auto s = getStringView(object, key);
  return s ? std::optional<std::string>(std::string(*s)) : std::nullopt;
}

std::optional<std::string_view> getStringView(simdjson::ondemand::object& object,
                                              std::string_view key) {
  auto v = field(object, key);
  return v ? toStringView(*v) : std::nullopt;
}

// The inner object walks the same document as its parent, so finish reading it before asking the
// parent for another field.
std::optional<simdjson::ondemand::object> getObject(simdjson::ondemand::object& object,
                                                    std::string_view key) {
  auto v = field(object, key);
  if (!v) return std::nullopt;
  simdjson::ondemand::object inner;
  if (v->get_object().get(inner) != simdjson::SUCCESS) return std::nullopt;
  return inner;
}

}  // namespace gp::hotjson
