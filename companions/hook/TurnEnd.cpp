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

bool isMainReply(const JsonValue& record) {
  return record["type"].string() == "assistant" && record["isSidechain"].boolean() != true;
}

bool stopReasonEndsTurn(const JsonValue& message) {
  auto reason = message["stop_reason"].string();
  return reason == "end_turn" || reason == "stop_sequence" || reason == "max_tokens";
}

}  // namespace

ReplyText replyText(const JsonValue& content) {
  if (auto s = content.string()) return {std::string(*s), !content.cut()};
  ReplyText reply;
  if (!content.isArray()) return reply;
  for (JsonValue part : content.children()) {
    if (part["type"].string() != "text") continue;
    JsonValue text = part["text"];
    if (auto t = text.string()) {
      if (!reply.text.empty()) reply.text.push_back('\n');
      reply.text += *t;
      if (text.cut()) reply.whole = false;
    }
  }
  return reply;
}

bool endsTurn(const JsonValue& record, const TurnMarks& marks) {
  if (!isMainReply(record)) return false;
  JsonValue message = record["message"];
  auto promptId = record["promptId"].string();
  bool namesPrompt = promptId && !promptId->empty() && !marks.promptId.empty();
  if (namesPrompt && *promptId == marks.promptId && stopReasonEndsTurn(message)) return true;
  std::string_view last = trimmed(marks.lastMessage);
  if (!last.empty()) {
    ReplyText reply = replyText(message["content"]);
    return reply.whole && trimmed(reply.text) == last;
  }
  // A record that names another turn's prompt is not this turn's ending.
  return stopReasonEndsTurn(message) && !namesPrompt;
}

bool endsEarlierTurn(const JsonValue& record, const TurnMarks& marks) {
  if (!isMainReply(record)) return false;
  JsonValue message = record["message"];
  if (!stopReasonEndsTurn(message)) return false;
  auto promptId = record["promptId"].string();
  if (!marks.promptId.empty() && promptId && !promptId->empty()) return *promptId != marks.promptId;
  std::string_view last = trimmed(marks.lastMessage);
  if (last.empty()) return false;
  // One reply may be written as one line per content block, each with the
  // reply's stop reason: a line without text, or with a part of the last
  // reply's text, may belong to this turn's last reply.
  ReplyText reply = replyText(message["content"]);
  if (!reply.whole) return true;  // longer than the last reply's whole text
  std::string_view part = trimmed(reply.text);
  return !part.empty() && last.find(part) == std::string_view::npos;
}

bool mayEndTurn(std::string_view line) {
  constexpr std::string_view kAssistant = "\"assistant\"";
  return ::memmem(line.data(), line.size(), kAssistant.data(), kAssistant.size()) != nullptr;
}

}  // namespace gp::hook
