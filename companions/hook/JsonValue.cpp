/*
 * Reads one value out of the flat node array of a JsonDoc, giving strings as views into the
 * document's text. The first child of a container is the node right after it, and a node's end is
 * the index where the next one starts, so lookups and listings step over nested values without
 * visiting them. The reads test doc_ before they touch a node, which is what lets an absent value
 * be asked anything.
 */
#include "companions/hook/JsonValue.h"

#include <charconv>
#include <cmath>

#include "companions/hook/JsonDoc.h"

namespace gp::hook {

bool JsonValue::isObject() const { return doc_ && doc_->nodes_[index_].kind == JsonDoc::Kind::Object; }
bool JsonValue::isArray() const { return doc_ && doc_->nodes_[index_].kind == JsonDoc::Kind::Array; }
bool JsonValue::isString() const { return doc_ && doc_->nodes_[index_].kind == JsonDoc::Kind::String; }
bool JsonValue::isNull() const { return doc_ && doc_->nodes_[index_].kind == JsonDoc::Kind::Null; }

// A linear scan in which a key's end is the index of its value and the value's end that of the
// next key. For an object at node 5 the first key is node 6; if its value at 7 is an array of two
// numbers, that value ends at 10, where the next key is.
JsonValue JsonValue::operator[](std::string_view key) const {
  if (!isObject()) return {};
  const auto& nodes = doc_->nodes_;
  std::uint32_t i = index_ + 1;
  for (std::uint32_t m = 0; m < nodes[index_].count; ++m) {
    const auto& k = nodes[i];
    std::uint32_t valueIndex = k.end;
    // A key kept only in part is no key that can be asked for.
    if (!k.cut && std::string_view(doc_->text_).substr(k.offset, k.length) == key) return JsonValue(doc_, valueIndex);
    i = nodes[valueIndex].end;
  }
  return {};
}

std::optional<std::string_view> JsonValue::string() const {
  if (!isString()) return std::nullopt;
  const auto& n = doc_->nodes_[index_];
  return std::string_view(doc_->text_).substr(n.offset, n.length);
}

bool JsonValue::cut() const { return doc_ && doc_->nodes_[index_].cut; }

std::optional<double> JsonValue::number() const {
  if (!doc_ || doc_->nodes_[index_].kind != JsonDoc::Kind::Number || doc_->nodes_[index_].cut) return std::nullopt;
  const auto& n = doc_->nodes_[index_];
  const char* first = doc_->text_.data() + n.offset;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, first + n.length, v);
  // Both ends of the range give this same error and leave v unset, so the text has to tell them
  // apart: 1e-400 has a minus after the e and gives 0, 1e400 has none and gives nullopt.
  if (ec == std::errc::result_out_of_range) {
    // Underflow (a negative exponent, or a long run of leading zeros after the
    // point) rounds to zero; overflow is not a usable number.
    std::string_view t(first, n.length);
    if (t.starts_with('-')) t.remove_prefix(1);
    auto e = t.find_first_of("eE");
    bool tiny = e == std::string_view::npos ? t.starts_with("0.") : (e + 1 < t.size() && t[e + 1] == '-');
    if (tiny) return 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Plain digits are parsed as an integer because a double is not exact above 2^53: 9007199254740993
// comes back unchanged. Text with a point or exponent goes through number(), so 1.5e3 gives 1500
// and 1.5 gives nullopt.
std::optional<std::int64_t> JsonValue::int64() const {
  if (!doc_ || doc_->nodes_[index_].kind != JsonDoc::Kind::Number || doc_->nodes_[index_].cut) return std::nullopt;
  const auto& n = doc_->nodes_[index_];
  std::string_view text(doc_->text_.data() + n.offset, n.length);
  if (text.find_first_of(".eE") == std::string_view::npos) {
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc()) return std::nullopt;
    return v;
  }
  auto d = number();
  // 2^63 is exactly representable; every double below it converts safely.
  if (!d || *d != std::trunc(*d) || *d < -9223372036854775808.0 || *d >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(*d);
}

std::optional<bool> JsonValue::boolean() const {
  if (!doc_) return std::nullopt;
  auto kind = doc_->nodes_[index_].kind;
  if (kind == JsonDoc::Kind::True) return true;
  if (kind == JsonDoc::Kind::False) return false;
  return std::nullopt;
}

std::vector<JsonValue> JsonValue::children() const {
  std::vector<JsonValue> out;
  if (!isArray() && !isObject()) return out;
  const auto& nodes = doc_->nodes_;
  bool members = isObject();
  std::uint32_t i = index_ + 1;
  for (std::uint32_t c = 0; c < nodes[index_].count; ++c) {
    if (members) i = nodes[i].end;  // past the key
    out.push_back(JsonValue(doc_, i));
    i = nodes[i].end;
  }
  return out;
}

// Unlike operator[], this also lists keys kept only in part, and a repeated key appears each time.
std::vector<std::pair<std::string_view, JsonValue>> JsonValue::members() const {
  std::vector<std::pair<std::string_view, JsonValue>> out;
  if (!isObject()) return out;
  const auto& nodes = doc_->nodes_;
  std::uint32_t i = index_ + 1;
  for (std::uint32_t c = 0; c < nodes[index_].count; ++c) {
    const auto& key = nodes[i];
    const std::uint32_t value = key.end;
    out.emplace_back(std::string_view(doc_->text_).substr(key.offset, key.length), JsonValue(doc_, value));
    i = nodes[value].end;
  }
  return out;
}

// A key and its value count as one here, as the loops above step over both per count.
std::size_t JsonValue::size() const {
  return (isArray() || isObject()) ? doc_->nodes_[index_].count : 0;
}

}  // namespace gp::hook
