// Sorted, escaped JSON writing; non-throwing parsing; checked number reads.
#include "platform/foundation/Json.h"

#include <cmath>
#include <limits>

namespace gp::json {
namespace {

using nlohmann::json;

// Writes members in the order the object holds them: byte order for
// nlohmann::json (a std::map), the order read or added for ordered_json.
template <class Json>
class DocumentWriter {
 public:
  explicit DocumentWriter(const WriteOptions& options) : opt_(options) {}

  std::string write(const Json& value) {
    emit(value, 0);
    if (opt_.trailingNewline) out_ += '\n';
    return std::move(out_);
  }

 private:
  void scalar(const Json& value) {
    // nlohmann writes one scalar exactly as a document would; invalid UTF-8
    // becomes U+FFFD instead of an exception.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (!opt_.escapeSlash || !value.is_string()) {
      out_ += text;
      return;
    }
    for (char c : text) {
      if (c == '/') out_ += '\\';
      out_ += c;
    }
  }

  void newline(int depth) {
    if (!opt_.pretty) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * static_cast<std::size_t>(opt_.indent), ' ');
  }

  void emit(const Json& value, int depth) {
    if (value.is_object()) {
      if (value.empty()) {
        out_ += "{}";
        return;
      }
      out_ += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out_ += ',';
        first = false;
        newline(depth + 1);
        scalar(Json(key));
        out_ += opt_.pretty ? (opt_.spaceBeforeColon ? " : " : ": ") : ":";
        emit(member, depth + 1);
      }
      newline(depth);
      out_ += '}';
    } else if (value.is_array()) {
      if (value.empty()) {
        out_ += "[]";
        return;
      }
      out_ += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out_ += ',';
        first = false;
        newline(depth + 1);
        emit(element, depth + 1);
      }
      newline(depth);
      out_ += ']';
    } else {
      scalar(value);
    }
  }

  const WriteOptions& opt_;
  std::string out_;
};

// Builds the document as nlohmann does, with two checks of ours: a depth limit
// (recursive readers of the result must not run out of stack) and integer
// literals beyond 64 bits kept out of the int64 range (see number_float).
template <class Json>
class CheckedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  explicit CheckedBuilder(Json& result) : Base(result, false) {}

  bool start_object(std::size_t n) { return deeper() && Base::start_object(n); }
  bool start_array(std::size_t n) { return deeper() && Base::start_array(n); }
  bool end_object() { return --depth_, Base::end_object(); }
  bool end_array() { return --depth_, Base::end_array(); }

  bool number_float(double value, const std::string& text) {
    // An integer literal too large for 64 bits arrives here as a double. Just
    // below -2^63 it rounds to -2^63 itself, which would read back as a valid
    // int64; the next double down keeps it out of range, as the literal is.
    if (value == -0x1p63 && text.find_first_of(".eE") == std::string::npos) {
      value = std::nextafter(value, -HUGE_VAL);
    }
    return Base::number_float(value, text);
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    message_ = ex.what();
    // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
    if (auto close = message_.find("] "); message_.starts_with("[json.") && close != std::string::npos) {
      message_.erase(0, close + 2);
    }
    return Base::parse_error(position, token, ex);
  }

  const std::string& message() const { return message_; }

 private:
  bool deeper() {
    if (++depth_ <= kMaxDepth) return true;
    message_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }

  int depth_ = 0;
  std::string message_;
};

template <class Json>
Expected<Json> parseAs(std::string_view text) {
  try {
    Json result;
    CheckedBuilder<Json> builder(result);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
      return makeError("invalid JSON: " + (builder.message().empty() ? "parse failed" : builder.message()));
    }
    return result;
  } catch (const std::exception& e) {
    return makeError(std::string("invalid JSON: ") + e.what());
  }
}

}  // namespace

std::string writeSorted(const nlohmann::json& value, bool pretty) {
  WriteOptions options;
  options.pretty = pretty;
  return writeSorted(value, options);
}

std::string writeSorted(const nlohmann::json& value, const WriteOptions& options) {
  return DocumentWriter<nlohmann::json>(options).write(value);
}

std::string writeInOrder(const nlohmann::ordered_json& value, const WriteOptions& options) {
  return DocumentWriter<nlohmann::ordered_json>(options).write(value);
}

Expected<nlohmann::json> parse(std::string_view text) { return parseAs<nlohmann::json>(text); }

Expected<nlohmann::ordered_json> parseInOrder(std::string_view text) {
  return parseAs<nlohmann::ordered_json>(text);
}

std::optional<std::int64_t> toInt64(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    double d = value.get<double>();
    // [-2^63, 2^63) is exactly the range of int64; both bounds are exact doubles.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> toDouble(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
  if (value.is_number_float()) return value.get<double>();
  return std::nullopt;
}

}  // namespace gp::json
