/*
 * Sums the tokens of a transcript's newest turn. readTurnUsage feeds lines, last one first, to a
 * TurnUsageScanner until take returns false or the lines run out. take sorts out each line by byte
 * tests, then by its parsed type: assistant records go through addAssistant into the running
 * usage_, and a prompt, an earlier turn's ending or a stop hook's summary stops the walk. The
 * scanner's state builds up over one walk, so each walk needs a new one and the newest-first
 * order.
 */
#include "companions/hook/TurnUsage.h"

#include <cstring>
#include <limits>

#include "companions/hook/BackwardLineReader.h"
#include "companions/hook/JsonDoc.h"
#include "companions/hook/TurnEnd.h"

namespace gp::hook {
namespace {

bool contains(std::string_view line, std::string_view needle) {
  return ::memmem(line.data(), line.size(), needle.data(), needle.size()) != nullptr;
}

// A prompt the user typed (or pasted): not a tool's result, not a line the
// program added on its own, not a side conversation's.
std::optional<std::string> promptText(JsonValue record) {
  if (record["type"].string() != "user") return std::nullopt;
  if (record["isSidechain"].boolean() == true || record["isMeta"].boolean() == true ||
      record["isCompactSummary"].boolean() == true || record["toolUseResult"].present()) {
    return std::nullopt;
  }
  JsonValue content = record["message"]["content"];
  if (auto s = content.string()) return std::string(*s);
  if (!content.isArray()) return std::nullopt;
  std::string text;
  for (JsonValue part : content.children()) {
    auto type = part["type"].string();
    if (type == "tool_result") return std::nullopt;
    if (type == "text") {
      if (auto t = part["text"].string()) {
        if (!text.empty()) text.push_back(' ');
        text += *t;
      }
    }
  }
  // Content without text blocks still gives a present, empty string: it counts as a prompt and
  // ends the walk.
  return text;
}

}  // namespace

std::int64_t tokenCount(const JsonValue& value) {
  auto v = value.int64();
  return v && *v >= 0 && *v <= kMaxRecordTokens ? *v : 0;
}

std::int64_t addTokens(std::int64_t a, std::int64_t b) {
  // Compares before adding, since signed overflow is undefined; this needs a >= 0. With a at 5
  // below the limit and b = 10, 10 > 5 gives the limit.
  return b > std::numeric_limits<std::int64_t>::max() - a ? std::numeric_limits<std::int64_t>::max() : a + b;
}

std::optional<ReplyUsage> replyUsage(const JsonValue& record) {
  JsonValue usage = record["message"]["usage"];
  if (!usage.isObject()) return std::nullopt;
  // The values follow ReplyUsage's field order: cache creation (write) comes before cache read.
  ReplyUsage r{tokenCount(usage["input_tokens"]), tokenCount(usage["output_tokens"]),
               tokenCount(usage["cache_creation_input_tokens"]), tokenCount(usage["cache_read_input_tokens"])};
  if (r.inputTokens == 0 && r.outputTokens == 0 && r.cacheWriteTokens == 0 && r.cacheReadTokens == 0) {
    return std::nullopt;
  }
  return r;
}

void addReply(TurnUsage& usage, const ReplyUsage& r) {
  usage.inputTokens = addTokens(usage.inputTokens, r.inputTokens);
  usage.outputTokens = addTokens(usage.outputTokens, r.outputTokens);
  usage.cacheWriteTokens = addTokens(usage.cacheWriteTokens, r.cacheWriteTokens);
  usage.cacheReadTokens = addTokens(usage.cacheReadTokens, r.cacheReadTokens);
  usage.apiCalls += 1;
}

std::int64_t totalTokens(const TurnUsage& u) {
  return addTokens(addTokens(u.inputTokens, u.outputTokens), addTokens(u.cacheWriteTokens, u.cacheReadTokens));
}

std::string claudeModel(const JsonValue& record) {
  auto model = record["message"]["model"].string();
  if (model && model->starts_with("claude-") && model->size() <= 128) return std::string(*model);
  return {};
}

void TurnUsageScanner::addAssistant(const JsonValue& record) {
  auto reply = replyUsage(record);
  // Leaves before the id is noted, so an older line of the same reply that does hold tokens can
  // still count.
  if (!reply) return;
  if (auto id = record["message"]["id"].string(); id && !id->empty()) {
    // Lines come newest first, so the reply's final usage is the one kept.
    if (!seenMessages_.emplace(*id).second) return;
  }
  addReply(usage_, *reply);
  // Side conversations add to the totals and calls, but must not set the context size or the
  // model.
  if (record["isSidechain"].boolean() == true) return;
  if (!haveMainRecord_) {
    haveMainRecord_ = true;
    usage_.contextTokens =
        addTokens(addTokens(reply->inputTokens, reply->cacheReadTokens), reply->cacheWriteTokens);
  }
  // Stays empty while newer records name no Claude model, so an older one can fill it.
  if (usage_.model.empty()) usage_.model = claudeModel(record);
}

bool TurnUsageScanner::take(std::string_view line) {
  // Cheap byte tests first: only lines that can matter are parsed.
  bool maybeAssistant = mayEndTurn(line);
  bool maybeUser = contains(line, "\"user\"");
  bool maybeStopHook = sinceStopHook_ && contains(line, "\"stop_hook_summary\"");
  if (!maybeAssistant && !maybeUser && !maybeStopHook) return true;
  // A tool's result (often large) is never a prompt. The key with its quotes
  // and colon cannot come from text inside a string, where quotes are escaped.
  if (!maybeAssistant && !maybeStopHook && contains(line, "\"toolUseResult\":")) return true;
  auto doc = JsonDoc::parse(line, JsonDoc::kRecordLimits);
  if (!doc) return true;  // a torn or foreign line
  JsonValue record = doc->root();
  // The byte tests may match words elsewhere in the line; only the parsed type decides.
  auto type = record["type"].string();
  if (type == "assistant") {
    auto id = record["message"]["id"].string().value_or("");
    if (!usage_.ended && endsTurn(record, marks_)) {
      usage_.ended = true;
      // Older lines of the ending reply may carry its stop reason too. With "a" kept here, another
      // "a" line is still summed, while an earlier turn's ending under "b" stops the walk before
      // it is added.
      endingId_ = std::string(id);
    } else if (endsEarlierTurn(record, marks_) && (endingId_.empty() || id != endingId_)) {
      usage_.reachedEarlierTurn = true;
      return false;
    }
    addAssistant(record);
    return true;
  }
  if (type == "user") {
    if (auto prompt = promptText(record)) {
      auto promptId = record["promptId"].string();
      if (!marks_.promptId.empty() && promptId && !promptId->empty() && *promptId != marks_.promptId) {
        // Everything summed so far came after another turn's prompt, so the reset also clears
        // `ended`; promptFound stays false.
        usage_ = TurnUsage{};
        usage_.reachedEarlierTurn = true;
        return false;
      }
      usage_.prompt = std::move(*prompt);
      usage_.promptFound = true;
      return false;
    }
    return true;
  }
  // Stops without a prompt: promptFound stays false though the turn's start was reached.
  if (maybeStopHook && type == "system" && record["subtype"].string() == "stop_hook_summary") return false;
  return true;
}

std::optional<TurnUsage> readTurnUsage(const std::string& path, bool sinceStopHook, const TurnMarks& marks,
                                       std::uint64_t maxBytes) {
  auto reader = BackwardLineReader::open(path, maxBytes);
  if (!reader) return std::nullopt;
  TurnUsageScanner scanner(sinceStopHook, marks);
  // Running out of lines is no failure: the sum so far is returned, with promptFound false.
  while (auto line = reader->previous()) {
    if (!scanner.take(*line)) break;
  }
  TurnUsage usage = scanner.usage();
  usage.readLength = reader->fileSize();
  return usage;
}

}  // namespace gp::hook
