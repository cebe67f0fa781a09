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

#include "companions/hook/TurnEnd.h"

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
  bool reachedEarlierTurn = false; // the walk met an earlier turn before this one's prompt
  std::uint64_t readLength = 0;    // the transcript's length when it was read: following it goes on from there
};

// Largest count taken from one record; anything beyond is not a real count.
inline constexpr std::int64_t kMaxRecordTokens = 1'000'000'000'000;
// A token count as a record or payload holds it: whole, not negative and at
// most kMaxRecordTokens; else 0.
std::int64_t tokenCount(const JsonValue& value);
// Two counts added, held at the 64-bit limit.
std::int64_t addTokens(std::int64_t a, std::int64_t b);
// Most a turn is read back for its prompt: a turn larger than this counts
// only its newest part.
inline constexpr std::uint64_t kMaxTurnBytes = 64ull * 1024 * 1024;

// One assistant record's token counts (each taken only when sane).
struct ReplyUsage {
  std::int64_t inputTokens = 0;
  std::int64_t outputTokens = 0;
  std::int64_t cacheWriteTokens = 0;
  std::int64_t cacheReadTokens = 0;
};
// nullopt when the record has no usage or no tokens at all (no call was made:
// an error shown as a reply).
std::optional<ReplyUsage> replyUsage(const JsonValue& record);
// Adds one call with `reply`'s counts, held at the 64-bit limit.
void addReply(TurnUsage& usage, const ReplyUsage& reply);
// The four token counts added up, held at the 64-bit limit.
std::int64_t totalTokens(const TurnUsage& usage);
// The record's model when it names a Claude model ("claude-…"), else empty.
std::string claudeModel(const JsonValue& record);

class TurnUsageScanner {
 public:
  // With `sinceStopHook`, the turn also starts after the newest record of
  // a stop hook's run: the turn went on after an earlier stop was blocked,
  // and what came before was reported then.
  // `marks` name the turn as the Stop event does (TurnEnd.h): its ending
  // record, and where an earlier turn lies. Records of an earlier turn are
  // never summed: its ending stops the walk, and its prompt (a prompt with
  // another id) drops what was summed, which then belonged to it.
  explicit TurnUsageScanner(bool sinceStopHook = false, TurnMarks marks = {})
      : sinceStopHook_(sinceStopHook), marks_(std::move(marks)) {}

  // Takes the transcript's lines newest first. Returns false once `line` is
  // where the turn starts; nothing before it belongs to the turn.
  bool take(std::string_view line);

  const TurnUsage& usage() const { return usage_; }

 private:
  void addAssistant(const JsonValue& record);
  bool sinceStopHook_;
  TurnMarks marks_;
  TurnUsage usage_;
  std::string endingId_;  // message id of the record that ends the turn
  std::unordered_set<std::string> seenMessages_;
  bool haveMainRecord_ = false;
};

// The newest turn's usage; nullopt when the transcript cannot be opened or is
// not a regular file.
std::optional<TurnUsage> readTurnUsage(const std::string& path, bool sinceStopHook, const TurnMarks& marks = {},
                                       std::uint64_t maxBytes = kMaxTurnBytes);

}  // namespace gp::hook
