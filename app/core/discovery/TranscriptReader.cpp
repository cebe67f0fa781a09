/*
 * Finds how many tokens of context a session or one of its agents holds, and the session's model,
 * by reading the end of a JSON-lines transcript. liveInfo() starts from a terminal and
 * agentCtxTokens() from a parent transcript and an agent id; both work out a path, stat it, and
 * answer from a cache while the file's stamp is unchanged. Otherwise lastAssistantInfo() walks the
 * tail from its last line backwards until a usable reply turns up. Source that cannot be read
 * gives no value or 0.
 */
#include "app/core/discovery/TranscriptReader.h"

#include <simdjson.h>

#include <string_view>
#include <vector>

#include "app/core/discovery/FileValues.h"
#include "app/core/discovery/WatchedFiles.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/HotJson.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/HookFileNames.h"
#include "app/usage/Tok.h"

namespace gp {
namespace {

namespace od = simdjson::ondemand;

// A missing or negative count adds nothing, so it cannot pull the total down.
std::int64_t nonNegative(std::optional<std::int64_t> v) { return v && *v > 0 ? *v : 0; }

// One record line, already known to hold "usage":. `line` has readable
// padding behind it (see lastAssistantInfo).
std::optional<LiveInfo> readRecord(od::parser& parser, const char* line, std::size_t length,
                                   std::size_t capacity, bool skipSidechain) {
  od::document doc;
  if (parser.iterate(line, length, capacity).get(doc) != simdjson::SUCCESS) return std::nullopt;
  od::object record;
  if (doc.get_object().get(record) != simdjson::SUCCESS) return std::nullopt;
  // A lookup that runs into broken JSON abandons the document, and any later
  // read of it would touch a released parser: each step checks first.
  auto type = hotjson::getStringView(record, "type");
  if (!type || *type != "assistant" || !doc.is_alive()) return std::nullopt;
  if (skipSidechain && hotjson::getBool(record, "isSidechain").value_or(false)) return std::nullopt;
  if (!doc.is_alive()) return std::nullopt;
  auto message = hotjson::getObject(record, "message");
  if (!message || !doc.is_alive()) return std::nullopt;
  std::optional<std::string> model;
  // Another model name leaves the field empty but does not reject the record: its token counts
  // still stand.
  if (auto m = hotjson::getString(*message, "model"); m && m->rfind("claude-", 0) == 0) {
    model = std::move(*m);
  }
  if (!doc.is_alive()) return std::nullopt;
  auto usage = hotjson::getObject(*message, "usage");
  if (!usage || !doc.is_alive()) return std::nullopt;
  // The context is the sum of the three input counts; output tokens are left out. For example, 200
  // input, 50000 cache-read and 1800 cache-creation tokens give 52000.
  std::int64_t total = nonNegative(hotjson::getInt64(*usage, "input_tokens"));
  if (!doc.is_alive()) return std::nullopt;
  total = Tok::addSaturating(total, nonNegative(hotjson::getInt64(*usage, "cache_read_input_tokens")));
  if (!doc.is_alive()) return std::nullopt;
  total = Tok::addSaturating(total, nonNegative(hotjson::getInt64(*usage, "cache_creation_input_tokens")));
  // A reply whose counts sum to zero is passed over, so the caller goes on to an older one.
  if (total <= 0 || !doc.is_alive()) return std::nullopt;
  std::optional<std::string> requested;
  if (auto m = hotjson::getString(record, "requestedModel"); m && m->rfind("claude-", 0) == 0) {
    requested = std::move(*m);
  }
  if (!doc.is_alive()) return std::nullopt;
  return LiveInfo{std::move(model), total, std::move(requested)};
}

// The context a compaction left, from its boundary record (a "system"
// record of subtype "compact_boundary" whose "compactMetadata" holds
// "postTokens"); none for any other line.
std::optional<std::int64_t> readCompactBoundary(od::parser& parser, const char* line, std::size_t length,
                                                std::size_t capacity) {
  od::document doc;
  if (parser.iterate(line, length, capacity).get(doc) != simdjson::SUCCESS) return std::nullopt;
  od::object record;
  if (doc.get_object().get(record) != simdjson::SUCCESS) return std::nullopt;
  auto type = hotjson::getStringView(record, "type");
  if (!type || *type != "system" || !doc.is_alive()) return std::nullopt;
  auto subtype = hotjson::getStringView(record, "subtype");
  if (!subtype || *subtype != "compact_boundary" || !doc.is_alive()) return std::nullopt;
  auto meta = hotjson::getObject(record, "compactMetadata");
  if (!meta || !doc.is_alive()) return std::nullopt;
  auto post = hotjson::getInt64(*meta, "postTokens");
  // Without a positive count the boundary is ignored, and an older one may still be used.
  if (!post || *post <= 0 || !doc.is_alive()) return std::nullopt;
  return *post;
}

// Identifies one state of a file. With the path included, a terminal that moves to another
// transcript misses the cache even if the other values agree.
std::string stampOf(const files::FileInfo& info, std::string_view path) {
  std::string s(path);
  s += '|';
  s += std::to_string(info.size);
  s += '|';
  s += std::to_string(info.mtime);
  s += '|';
  s += std::to_string(info.inode);
  return s;
}

}  // namespace

// Without shared files the reader makes its own WatchedFiles, with no change stream. Members
// initialise in declaration order, so dataDir_ must be declared before ownFiles_, and ownFiles_
// before files_.
TranscriptReader::TranscriptReader(std::string dataDir, WatchedFiles* files)
    : dataDir_(std::move(dataDir)),
      ownFiles_(files ? nullptr
                      : std::make_unique<WatchedFiles>(std::vector<WatchedFiles::Folder>{{dataDir_}}, nullptr)),
      files_(files ? *files : *ownFiles_) {}

TranscriptReader::~TranscriptReader() = default;

std::optional<LiveInfo> TranscriptReader::lastAssistantInfo(const std::string& path,
                                                            std::uint64_t size,
                                                            bool skipSidechain) {
  // In a file longer than kTailBytes the window usually opens in the middle of a line; that first
  // fragment normally fails to parse as a record and is skipped.
  std::int64_t offset = size > kTailBytes ? static_cast<std::int64_t>(size - kTailBytes) : 0;
  auto tail = files::readRange(path, offset, kTailBytes);
  if (!tail || tail->empty()) return std::nullopt;
  std::string buf = text::isValidUtf8(*tail) ? std::move(*tail) : text::repairUtf8(*tail);
  // Every line is parsed in place: the padding the parser may read past a
  // line's end is the rest of the buffer plus this reserve.
  const std::size_t length = buf.size();
  buf.append(simdjson::SIMDJSON_PADDING, ' ');
  // Taken after the append, which may move the buffer, and limited to the text so that the reserve
  // is not read as a line.
  std::string_view all(buf.data(), length);

  od::parser parser;
  // A compaction newer than every reply: its context until the next reply,
  // with the model of the reply before it.
  std::optional<std::int64_t> compacted;
  std::size_t end = length;
  // Each pass takes the line that ends at `end`. For "a\nb\n" the passes see an empty line (begin
  // 4), then "b" (begin 2), then "a" (begin 0), and `end` reaches 0.
  while (end > 0) {
    std::size_t nl = all.rfind('\n', end - 1);
    std::size_t begin = nl == std::string_view::npos ? 0 : nl + 1;
    std::string_view line = all.substr(begin, end - begin);
    end = nl == std::string_view::npos ? 0 : nl;
    if (line.empty()) continue;
    const std::size_t capacity = buf.size() - begin;
    // The text search spares most lines a parse. Only the newest boundary counts, and a line that
    // merely quotes the word falls through to the usage test.
    if (!compacted && line.find("\"compact_boundary\"") != std::string_view::npos) {
      compacted = readCompactBoundary(parser, line.data(), line.size(), capacity);
      if (compacted) continue;
    }
    if (line.find("\"usage\":") == std::string_view::npos) continue;
    if (auto info = readRecord(parser, line.data(), line.size(), capacity, skipSidechain)) {
      // If the last reply held 150000 tokens and a later boundary says 12000, the result is 12000
      // with that reply's model.
      if (compacted) info->ctxTokens = *compacted;
      return info;
    }
  }
  if (compacted) return LiveInfo{std::nullopt, *compacted};
  return std::nullopt;
}

std::optional<LiveInfo> TranscriptReader::liveInfo(const std::string& tty) {
  if (tty.empty()) return std::nullopt;
  const auto& tp = files_.get(files::joinPath(dataDir_, hookfiles::terminalFile(hookfiles::kTranscript, tty))).text;
  std::string path = tp ? text::trim(*tp) : std::string();
  if (path.empty()) return std::nullopt;
  auto info = files::stat(path);
  if (!info || info->kind != files::FileInfo::Kind::Regular) return std::nullopt;
  std::string stamp = stampOf(*info, path);
  if (auto it = liveModelCache_.find(tty); it != liveModelCache_.end() && it->second.stamp == stamp) {
    return it->second.info;
  }
  ++tailReads_;
  auto result = lastAssistantInfo(path, static_cast<std::uint64_t>(info->size), true);
  // An empty result is kept too, so a transcript without a usable reply is not read again until
  // its stamp changes.
  liveModelCache_[tty] = LiveEntry{std::move(stamp), result};
  return result;
}

std::int64_t TranscriptReader::agentCtxTokens(const std::string& parentTranscript,
                                              const std::string& agentId) {
  if (parentTranscript.empty() || !isSafeAgentId(agentId)) return 0;
  std::string path = subagentTranscriptPath(parentTranscript, agentId);
  auto info = files::stat(path);
  if (!info || info->kind != files::FileInfo::Kind::Regular) return 0;
  std::string stamp = stampOf(*info, path);
  // The key is the agent id alone; the path inside the stamp keeps the same id under another
  // parent from matching.
  if (auto it = agentCtxCache_.find(agentId); it != agentCtxCache_.end() && it->second.stamp == stamp) {
    return it->second.ctx;
  }
  // Checked before inserting, so the map can reach kAgentCacheLimit + 1 entries. Dropping them all
  // costs only new tail reads.
  if (agentCtxCache_.size() > kAgentCacheLimit) agentCtxCache_.clear();
  ++tailReads_;
  // Sidechain records are accepted here, while liveInfo() skips them.
  auto result = lastAssistantInfo(path, static_cast<std::uint64_t>(info->size), false);
  std::int64_t ctx = result ? result->ctxTokens : 0;
  agentCtxCache_[agentId] = AgentEntry{std::move(stamp), ctx};
  return ctx;
}

std::string TranscriptReader::subagentTranscriptPath(const std::string& parentTranscript,
                                                     const std::string& agentId) {
  // Drop the last extension of the last component only.
  std::size_t slash = parentTranscript.rfind('/');
  std::size_t dot = parentTranscript.rfind('.');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string base = parentTranscript;
  // "/p/s1.jsonl" with agent "a7" gives "/p/s1/subagents/agent-a7.jsonl". A dot in a folder name,
  // or one that begins the file name, is not taken for an extension.
  if (dot != std::string::npos && dot > nameStart) base.resize(dot);
  return base + "/subagents/agent-" + agentId + ".jsonl";
}

// The id becomes part of a file name: a slash would lead into another folder, and a NUL would end
// the path early in a system call.
bool TranscriptReader::isSafeAgentId(const std::string& agentId) {
  if (agentId.empty() || agentId == "." || agentId == "..") return false;
  return agentId.find('/') == std::string::npos && agentId.find('\0') == std::string::npos;
}

}  // namespace gp
