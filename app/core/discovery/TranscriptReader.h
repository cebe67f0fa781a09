#pragma once
// Model and context size from Claude Code's transcripts: a session's (found
// through the "tp-" hook file of its terminal) and each background agent's.
// Only the last 256 KiB of a transcript is read, only lines holding "usage":
// are parsed, newest first, and each result is cached under a stamp of the
// file's size and modification time, so an unchanged transcript costs one
// stat per scan. Used by one scan at a time (the scan queue); not thread-safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/core/discovery/LiveInfo.h"

namespace gp {

class WatchedFiles;

class TranscriptReader {
 public:
  static constexpr std::uint64_t kTailBytes = 262144;
  static constexpr std::size_t kAgentCacheLimit = 512;

  // `files` (none: a reader of its own that keeps nothing) reads the "tp-"
  // files of the data folder; it must outlive this object.
  explicit TranscriptReader(std::string dataDir, WatchedFiles* files = nullptr);
  ~TranscriptReader();

  // The newest assistant record with usage whose context total is above 0,
  // within the last kTailBytes of a file of `size` bytes. With skipSidechain,
  // side-conversation records are passed over. A compaction's boundary
  // record newer than it gives the context instead (the compacted size),
  // with that record's model; alone, the context without a model.
  static std::optional<LiveInfo> lastAssistantInfo(const std::string& path, std::uint64_t size,
                                                   bool skipSidechain);

  // The session of terminal `tty`; none without a transcript or usable record.
  // An empty `tty` reads nothing.
  std::optional<LiveInfo> liveInfo(const std::string& tty);
  // Context tokens of one sub-agent; 0 when its transcript gives none.
  std::int64_t agentCtxTokens(const std::string& parentTranscript, const std::string& agentId);

  // <parent without its extension>/subagents/agent-<id>.jsonl
  static std::string subagentTranscriptPath(const std::string& parentTranscript,
                                            const std::string& agentId);
  // An agent id that is safe inside a file name: not empty, no "/", no NUL,
  // not "." or "..". Ids come from a file other programs write.
  static bool isSafeAgentId(const std::string& agentId);

  // How many transcript tails were read (cache misses), for tests.
  std::uint64_t tailReads() const { return tailReads_; }
  std::size_t agentCacheSize() const { return agentCtxCache_.size(); }

 private:
  struct LiveEntry {
    std::string stamp;
    std::optional<LiveInfo> info;
  };
  struct AgentEntry {
    std::string stamp;
    std::int64_t ctx = 0;
  };

  std::string dataDir_;
  std::unique_ptr<WatchedFiles> ownFiles_;
  WatchedFiles& files_;
  std::unordered_map<std::string, LiveEntry> liveModelCache_;
  std::unordered_map<std::string, AgentEntry> agentCtxCache_;
  std::uint64_t tailReads_ = 0;
};

}  // namespace gp
