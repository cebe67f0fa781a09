#pragma once
// Deterministic damage for robustness tests: a seeded generator turns a real
// sample into a broken one (cut short, bytes flipped, stray quotes, brackets,
// NULs and invalid UTF-8, numbers too large for any type, deep nesting,
// repeated keys, values of the wrong type). Same seed, same inputs, so a
// failure names the case that shows it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gp::test {

class ByteMutator {
 public:
  explicit ByteMutator(std::uint32_t seed) : rng_(seed) {}

  std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(int percent) { return static_cast<int>(below(100)) < percent; }

  // One to three damaging edits of `text`.
  std::string mutate(std::string text) {
    const std::size_t edits = 1 + below(3);
    for (std::size_t i = 0; i < edits; ++i) text = editOnce(std::move(text));
    return text;
  }

  // `sample` damaged as bytes or, when it is JSON, in its structure.
  std::string mutateJson(const std::string& sample) {
    switch (below(4)) {
      case 0: return mutate(sample);
      case 1: return structural(sample);
      case 2: return mutate(structural(sample));
      default: return nested(sample);
    }
  }

  // A value of a random member replaced by one of another kind; a repeated
  // key; or a huge number literal.
  std::string structural(const std::string& sample) {
    auto doc = nlohmann::json::parse(sample, nullptr, false);
    if (doc.is_discarded()) return mutate(sample);
    std::vector<nlohmann::json*> slots;
    collect(doc, slots);
    if (slots.empty()) return mutate(sample);
    nlohmann::json* slot = slots[below(slots.size())];
    static const char* kMarker = "\x01huge\x01";
    switch (below(3)) {
      case 0: *slot = wrongValue(); break;
      case 1: *slot = kMarker; break;
      default: break;
    }
    std::string text = doc.dump();
    const std::string quoted = std::string("\"") + "\\u0001huge\\u0001" + "\"";
    for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted)) {
      text.replace(at, quoted.size(), hugeNumber());
    }
    // A repeated key: the first member of the first object written again with
    // another value, before and after the original.
    if (chance(40)) {
      std::size_t open = text.find('{');
      std::size_t colon = text.find(':', open == std::string::npos ? 0 : open);
      if (open != std::string::npos && colon != std::string::npos && colon > open + 1) {
        std::string key = text.substr(open + 1, colon - open - 1);
        std::string extra = key + ":" + wrongValue().dump();
        text.insert(open + 1, extra + ",");
      }
    }
    return text;
  }

  // The sample inside many arrays or objects, or a run of brackets alone.
  std::string nested(const std::string& sample) {
    const std::size_t depth = chance(50) ? 100 + below(60) : 1000 + below(20000);
    std::string out;
    const bool objects = chance(50);
    for (std::size_t i = 0; i < depth; ++i) out += objects ? "{\"a\":" : "[";
    if (chance(70)) out += sample.empty() ? "1" : sample;
    if (chance(80)) {
      for (std::size_t i = 0; i < depth; ++i) out += objects ? "}" : "]";
    }
    return out;
  }

  std::string hugeNumber() {
    static const char* kHuge[] = {"1e400",  "-1e400", "99999999999999999999", "-99999999999999999999",
                                  "18446744073709551616", "9223372036854775808", "-9223372036854775809",
                                  "1e-400", "4.9e-324", "1.7976931348623157e309", "123456789012345678901234567890.5",
                                  "0.0000000000000000000000000000000000000001e-330", "-0", "1E+99999"};
    return kHuge[below(std::size(kHuge))];
  }

 private:
  nlohmann::json wrongValue() {
    switch (below(9)) {
      case 0: return nullptr;
      case 1: return true;
      case 2: return -1;
      case 3: return 1.5;
      case 4: return "";
      case 5: return "\xef\xbf\xbd text";
      case 6: return nlohmann::json::array({1, "x", nullptr});
      case 7: return nlohmann::json::object({{"k", {1, 2}}});
      default: return std::int64_t{9223372036854775807};
    }
  }

  static void collect(nlohmann::json& value, std::vector<nlohmann::json*>& out) {
    out.push_back(&value);
    if (value.is_object() || value.is_array()) {
      for (auto& child : value) collect(child, out);
    }
  }

  std::string editOnce(std::string text) {
    static const std::string_view kTokens[] = {
        "\"", "'", "[", "]", "{", "}", ",", ":", "\\", "\\u", "\\ud800", std::string_view("\0", 1),
        "\xff", "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "\n", "\r\n", "null", "-",
        ".", "e", "\t", "true", "\"\":"};
    const std::size_t at = below(text.size() + 1);
    switch (below(7)) {
      case 0:  // cut short
        text.resize(at);
        break;
      case 1:  // flip bits of a byte
        if (!text.empty()) text[below(text.size())] ^= static_cast<char>(1u << below(8));
        break;
      case 2:  // a stray token
        text.insert(at, std::string(kTokens[below(std::size(kTokens))]));
        break;
      case 3:  // a huge number in place of digits, or anywhere
        {
          std::size_t digit = text.find_first_of("0123456789", at);
          if (digit == std::string::npos) {
            text.insert(at, hugeNumber());
          } else {
            std::size_t end = text.find_first_not_of("0123456789.eE+-", digit);
            text.replace(digit, (end == std::string::npos ? text.size() : end) - digit, hugeNumber());
          }
        }
        break;
      case 4:  // a piece removed
        text.erase(at, below(64) + 1);
        break;
      case 5:  // a piece repeated
        {
          std::string piece = text.substr(at, below(80) + 1);
          text.insert(at, piece);
        }
        break;
      default:  // a random byte overwritten
        if (!text.empty()) text[below(text.size())] = static_cast<char>(below(256));
        break;
    }
    return text;
  }

  std::mt19937 rng_;
};

}  // namespace gp::test
