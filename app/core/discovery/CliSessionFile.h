#pragma once
// Claude Code's own view of a session: ~/.claude/sessions/<pid>.json, which
// it keeps while the session runs ("status" busy, waiting or idle, and when
// that status was set).
#include <cstdint>
#include <memory>
#include <string>

namespace gp {

class WatchedFiles;

struct CliSessionStatus {
  std::string status;     // "" when unknown
  double updatedAt = 0;   // seconds since 1970; 0 when unknown
  bool operator==(const CliSessionStatus&) const = default;
};

class CliSessionFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // `files` (none: a reader of its own that keeps nothing) reads the
  // sessions folder; it must outlive this object.
  explicit CliSessionFile(std::string sessionsDir, WatchedFiles* files = nullptr);
  ~CliSessionFile();

  // ("", 0) when the file is missing, malformed, or names another process.
  CliSessionStatus daemonSessionStatus(std::int32_t claudePid) const;

 private:
  std::string sessionsDir_;
  std::unique_ptr<WatchedFiles> ownFiles_;
  WatchedFiles& files_;
};

}  // namespace gp
