/*
 * Builds a flat JSON object as text in body_, which stays without its closing brace while members
 * are added. Since line() closes a copy, more members can still be added after it. Keys and text
 * values go through the same escaping.
 */
#include "companions/hook/JsonOut.h"

#include <cstdio>

#include "platform/foundation/Text.h"

namespace gp::hook {

void appendJsonString(std::string& out, std::string_view text) {
  std::string clean = text::isValidUtf8(text) ? std::string(text) : text::repairUtf8(text);
  out.push_back('"');
  for (char ch : clean) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

// An empty body_ marks the first member, so the brace is written here: after a=1 and b=2 it holds
// {"a":1,"b":2 with no end yet.
void JsonOut::key(std::string_view k) {
  body_.push_back(body_.empty() ? '{' : ',');
  appendJsonString(body_, k);
  body_.push_back(':');
}

JsonOut& JsonOut::add(std::string_view k, std::string_view text) {
  key(k);
  appendJsonString(body_, text);
  return *this;
}

JsonOut& JsonOut::add(std::string_view k, std::int64_t number) {
  key(k);
  body_ += std::to_string(number);
  return *this;
}

std::string JsonOut::line() const { return (body_.empty() ? std::string("{") : body_) + "}\n"; }

}  // namespace gp::hook
