#pragma once
// Writing the hook's JSON lines (events log, agents roster) by hand: a few
// flat objects, so a builder is all that is needed.
#include <cstdint>
#include <string>
#include <string_view>

namespace gp::hook {

// One JSON object on one line, keys in the order they are added.
class JsonOut {
 public:
  JsonOut& add(std::string_view key, std::string_view text);
  JsonOut& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
  JsonOut& add(std::string_view key, std::int64_t number);
  std::string line() const;  // the object and a line feed

 private:
  void key(std::string_view k);
  std::string body_;
};

// A JSON string literal of `text`, quotes included. Invalid UTF-8 becomes
// U+FFFD and control characters are escaped, so the result is always valid.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace gp::hook
