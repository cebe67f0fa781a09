#pragma once
// Readers of the per-terminal files the status hook keeps in the data
// directory, named by a prefix and the terminal's device name ("state-pts3").
// The app never writes them. Every reader is called afresh on every scan and
// turns any failure into its default. A session without a terminal name
// reads nothing at all: no file is ever named by a bare prefix. The files are
// read through a WatchedFiles, so a scan reads only those that changed, and
// never through a symbolic link.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/model/AgentInfo.h"
#include "app/settings/SessionStatus.h"

namespace gp {

class TranscriptReader;
class WatchedFiles;

class HookFiles {
 public:
  // `transcripts` gives each background agent's context size; `files` (none:
  // a reader of its own that keeps nothing) reads the data folder. Both must
  // outlive this object.
  HookFiles(std::string dataDir, TranscriptReader& transcripts, WatchedFiles* files = nullptr);
  ~HookFiles();

  const std::string& dataDir() const { return dataDir_; }
  // dataDir/<prefix><tty>; "" when tty is empty.
  std::string path(std::string_view prefix, const std::string& tty) const;
  // The terminal a per-terminal file is named after ("pts3" for "state-pts3"
  // and for "agent-step-pts3-a1"); "" for any other name.
  static std::string terminalOfFile(std::string_view name);

  // "needs", "working", "paused" or "done" as written; anything else "idle".
  SessionStatus sessionStatus(const std::string& tty) const;
  std::string sessionTitle(const std::string& tty) const;
  std::string sessionStep(const std::string& tty) const;
  // `roster` when above 0, else the non-blank lines of "bg-<tty>".
  std::int64_t backgroundAgentCount(const std::string& tty, std::int64_t roster) const;
  // The "agents-<tty>" roster, one JSON object per line, in file order.
  std::vector<AgentInfo> backgroundAgents(const std::string& tty, std::int64_t ctxLimit) const;

  // Modification time of "state-<tty>" (0 when missing), when the state began.
  double stateMTime(const std::string& tty) const;
  // "ctx-<tty>", "ctxwin-<tty>" and "clear-boundary-<tty>" (0 when missing
  // or unusable).
  std::int64_t contextTokens(const std::string& tty) const;
  std::int64_t contextWindow(const std::string& tty) const;
  // "carry-<tty>": what a resumed session spent before its process (0 when
  // missing or unusable).
  std::int64_t carriedTokens(const std::string& tty) const;
  // "model-<tty>": the model the session started with; "" when missing.
  std::string startModel(const std::string& tty) const;
  double clearBoundary(const std::string& tty) const;

 private:
  std::string trimmedText(std::string_view prefix, const std::string& tty) const;
  std::int64_t wholeNumber(std::string_view prefix, const std::string& tty) const;
  const std::optional<std::string>& text(const std::string& path) const;

  std::string dataDir_;
  TranscriptReader& transcripts_;
  std::unique_ptr<WatchedFiles> ownFiles_;
  WatchedFiles& files_;
};

}  // namespace gp
