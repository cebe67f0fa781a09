#include "companions/hook/SessionTally.h"

#include <string.h>

#include <algorithm>

#include "companions/hook/BackwardLineReader.h"
#include "companions/hook/JsonDoc.h"
#include "companions/hook/TranscriptFollower.h"
#include "companions/hook/TurnUsage.h"

namespace gp::hook {
namespace {

TokenCounts loggedCounts(const JsonValue& line) {
  return {tokenCount(line["tok_in"]), tokenCount(line["tok_out"]), tokenCount(line["tok_cache_w"]),
          tokenCount(line["tok_cache_r"])};
}

std::optional<JsonDoc> parseRecord(std::string_view line) {
  auto doc = JsonDoc::parse(line, JsonDoc::kRecordLimits);
  if (!doc || !doc->root().isObject()) return std::nullopt;
  return doc;
}

// One name for a model whatever the case and the long-context suffix.
std::string modelKey(std::string_view model) {
  std::string key(model);
  for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (auto at = key.find("[1m]"); at != std::string::npos) key.erase(at, 4);
  return key;
}

// The tally is written at the end of the transcript: a look back this far
// that meets no tally nor any talk gives up.
constexpr std::uint64_t kMaxTallyLookBack = 16ull * 1024 * 1024;

std::int64_t lacking(std::int64_t have, std::int64_t want) { return want > have ? want - have : 0; }

}  // namespace

std::int64_t TokenCounts::total() const { return addTokens(addTokens(in, out), addTokens(cacheW, cacheR)); }

void TokenCounts::add(const TokenCounts& o) {
  in = addTokens(in, o.in);
  out = addTokens(out, o.out);
  cacheW = addTokens(cacheW, o.cacheW);
  cacheR = addTokens(cacheR, o.cacheR);
}

ModelCounts loggedSessionUsage(std::string_view log, std::string_view session) {
  ModelCounts out;
  addLoggedSessionUsage(log, session, out);
  return out;
}

void addLoggedSessionUsage(std::string_view log, std::string_view session, ModelCounts& out) {
  if (session.empty()) return;
  // The writer puts the id in as it is: only lines holding it are parsed.
  std::string needle = "\"session\":\"";
  needle += session;
  needle += '"';
  // memmem, not find(): the needle starts with a quote, the log's most common byte.
  auto next = [&](std::size_t from) -> std::size_t {
    const void* at = ::memmem(log.data() + from, log.size() - from, needle.data(), needle.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - log.data()) : std::string_view::npos;
  };
  std::size_t from = 0;
  while ((from = next(from)) != std::string_view::npos) {
    const std::size_t newline = log.rfind('\n', from);
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    const std::size_t end = log.find('\n', from);
    if (end == std::string_view::npos) break;  // a line still being written is not there yet
    auto doc = parseRecord(log.substr(start, end - start));
    if (doc && doc->root()["session"].string() == session) {
      const JsonValue line = doc->root();
      out[std::string(line["model"].string().value_or(""))].add(loggedCounts(line));
    }
    from = end;
  }
}

bool ClientTallyScanner::take(std::string_view line) {
  if (line.find("\"cost-state\"") != std::string_view::npos) {
    auto doc = parseRecord(line);
    if (!doc) return true;
    const JsonValue record = doc->root();
    if (record["type"].string() != "cost-state" || record["sessionId"].string() != session_) return true;
    ModelCounts tally;
    for (const auto& [model, use] : record["modelUsage"].members()) {
      if (!use.isObject()) continue;
      tally[std::string(model)].add({tokenCount(use["inputTokens"]), tokenCount(use["outputTokens"]),
                                     tokenCount(use["cacheCreationInputTokens"]),
                                     tokenCount(use["cacheReadInputTokens"])});
    }
    tally_ = std::move(tally);
    return false;
  }
  if (mustFollowTalk_ && (line.find("\"type\":\"user\"") != std::string_view::npos ||
                          line.find("\"type\":\"assistant\"") != std::string_view::npos)) {
    auto doc = parseRecord(line);
    if (!doc) return true;
    auto type = doc->root()["type"].string();
    if (type == "user" || type == "assistant") return false;  // the tally, if any, is older
  }
  return true;
}

std::optional<ModelCounts> readClientTally(const std::string& transcript, const std::string& session,
                                           double waitSeconds) {
  const double deadline = TranscriptFollower::now() + waitSeconds;
  ClientTallyScanner scanner(session, true);
  std::uint64_t readLength = 0;
  if (auto reader = BackwardLineReader::open(transcript, kMaxTallyLookBack)) {
    readLength = reader->fileSize();
    while (auto line = reader->previous()) {
      if (!scanner.take(*line)) break;
    }
  }
  if (scanner.tally() || !(waitSeconds > 0)) return scanner.tally();
  // Following starts where the look back began, so a record written in between is seen.
  auto follower = TranscriptFollower::open(transcript, readLength);
  if (!follower) return std::nullopt;
  ClientTallyScanner fresh(session, false);
  follower->waitFor([&](std::string_view line) { return !fresh.take(line); }, deadline);
  return fresh.tally();
}

std::vector<std::pair<std::string, TokenCounts>> uncountedUsage(const ModelCounts& tally, const ModelCounts& logged) {
  ModelCounts have, want;
  TokenCounts haveAll, wantAll;
  for (const auto& [model, c] : logged) {
    have[modelKey(model)].add(c);
    haveAll.add(c);
  }
  for (const auto& [model, c] : tally) {
    want[modelKey(model)].add(c);
    wantAll.add(c);
  }
  // What the log lacks in all, each count on its own: the most the lines may add.
  TokenCounts room{lacking(haveAll.in, wantAll.in), lacking(haveAll.out, wantAll.out),
                   lacking(haveAll.cacheW, wantAll.cacheW), lacking(haveAll.cacheR, wantAll.cacheR)};
  std::vector<std::pair<std::string, TokenCounts>> out;
  for (const auto& [model, c] : tally) {
    const std::string key = modelKey(model);
    if (want.find(key) == want.end()) continue;
    const TokenCounts& h = have[key];
    const TokenCounts& w = want[key];
    TokenCounts add{std::min(lacking(h.in, w.in), room.in), std::min(lacking(h.out, w.out), room.out),
                    std::min(lacking(h.cacheW, w.cacheW), room.cacheW), std::min(lacking(h.cacheR, w.cacheR), room.cacheR)};
    want.erase(key);  // a model named twice (by case or suffix) is settled once
    if (!add.any()) continue;
    room = {room.in - add.in, room.out - add.out, room.cacheW - add.cacheW, room.cacheR - add.cacheR};
    out.emplace_back(model, add);
  }
  return out;
}

}  // namespace gp::hook
