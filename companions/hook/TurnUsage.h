#pragma once
// The token use of the newest turn of a transcript: the assistant records
// written since the turn's prompt, read backwards from the end of the file.
// Claude Code logs one reply as several lines (one per content block) that
// repeat the reply's usage under one message id, so each id counts once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace gp::hook {

class JsonValue;

struct TurnUsage {
  std::int64_t inputTokens = 0;
  std::int64_t outputTokens = 0;
  std::int64_t cacheWriteTokens = 0;
  std::int64_t cacheReadTokens = 0;
  std::int64_t apiCalls = 0;
  std::string model;               // newest main-conversation model that begins with "claude-"
  std::int64_t contextTokens = 0;  // newest main-conversation record: input + cache read + cache write
  std::string prompt;              // the turn's prompt text, when its line was reached
  bool promptFound = false;
  bool ended = false;              // the record that ends the turn is there (TurnEnd.h)
};

// Largest count taken from one record; anything beyond is not a real count.
inline constexpr std::int64_t kMaxRecordTokens = 1'000'000'000'000;
// Most a turn is read back for its prompt: a turn larger than this counts
// only its newest part.
inline constexpr std::uint64_t kMaxTurnBytes = 64ull * 1024 * 1024;

class TurnUsageScanner {
 public:
  // With `sinceStopHook`, the turn also starts after the newest record of
  // a stop hook's run: the turn went on after an earlier stop was blocked,
  // and what came before was reported then.
  // `lastMessage` is the text of the turn's last reply when the Stop event
  // gives it; it marks the ending record as its stop reason does.
  explicit TurnUsageScanner(bool sinceStopHook = false, std::string_view lastMessage = {})
      : sinceStopHook_(sinceStopHook), lastMessage_(lastMessage) {}

  // Takes the transcript's lines newest first. Returns false once `line` is
  // where the turn starts; nothing before it belongs to the turn.
  bool take(std::string_view line);

  const TurnUsage& usage() const { return usage_; }

 private:
  void addAssistant(const JsonValue& record);
  bool sinceStopHook_;
  std::string lastMessage_;
  TurnUsage usage_;
  std::unordered_set<std::string> seenMessages_;
  bool haveMainRecord_ = false;
};

// The newest turn's usage; nullopt when the transcript cannot be opened or is
// not a regular file.
std::optional<TurnUsage> readTurnUsage(const std::string& path, bool sinceStopHook, std::string_view lastMessage = {},
                                       std::uint64_t maxBytes = kMaxTurnBytes);

}  // namespace gp::hook
