#pragma once
// A view of one value of a parsed JsonDoc.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace gp::hook {

class JsonDoc;

// A view of one value inside a JsonDoc; valid while the document lives. A
// value that is not there (a missing key, an index past the end) is "absent":
// every read of it gives nullopt, so lookups chain without checks.
class JsonValue {
 public:
  JsonValue() = default;

  bool present() const { return doc_ != nullptr; }
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isNull() const;

  // The first member named `key`; absent when this is no object or has none.
  JsonValue operator[](std::string_view key) const;

  // A string kept only in part (JsonDoc::Limits) gives its first bytes and
  // says so; a number too long to keep reads as none.
  std::optional<std::string_view> string() const;
  bool cut() const;
  std::optional<std::int64_t> int64() const;
  std::optional<double> number() const;  // finite values only
  std::optional<bool> boolean() const;

  // Elements of an array, or the values of an object's members.
  std::vector<JsonValue> children() const;
  // An object's members as (key, value), in document order.
  std::vector<std::pair<std::string_view, JsonValue>> members() const;
  std::size_t size() const;

 private:
  friend class JsonDoc;
  JsonValue(const JsonDoc* doc, std::uint32_t index) : doc_(doc), index_(index) {}
  const JsonDoc* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

}  // namespace gp::hook
