#include "companions/hook/TurnEnd.h"

#include <cstring>
#include <string>

#include "companions/hook/JsonValue.h"

namespace gp::hook {
namespace {

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The text blocks of a reply, one after another.
std::string replyText(const JsonValue& content) {
  if (auto s = content.string()) return std::string(*s);
  std::string text;
  if (!content.isArray()) return text;
  for (JsonValue part : content.children()) {
    if (part["type"].string() != "text") continue;
    if (auto t = part["text"].string()) {
      if (!text.empty()) text.push_back('\n');
      text += *t;
    }
  }
  return text;
}

}  // namespace

bool endsTurn(const JsonValue& record, std::string_view lastMessage) {
  if (record["type"].string() != "assistant" || record["isSidechain"].boolean() == true) return false;
  JsonValue message = record["message"];
  auto reason = message["stop_reason"].string();
  if (reason == "end_turn" || reason == "stop_sequence" || reason == "max_tokens") return true;
  lastMessage = trimmed(lastMessage);
  if (lastMessage.empty()) return false;
  return trimmed(replyText(message["content"])) == lastMessage;
}

bool mayEndTurn(std::string_view line) {
  constexpr std::string_view kAssistant = "\"assistant\"";
  return ::memmem(line.data(), line.size(), kAssistant.data(), kAssistant.size()) != nullptr;
}

}  // namespace gp::hook
