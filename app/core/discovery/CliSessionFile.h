#pragma once
// Claude Code's own view of a session: ~/.claude/sessions/<pid>.json, which
// it keeps while the session runs ("status" busy, waiting or idle, and when
// that status was set).
#include <cstdint>
#include <string>

namespace gp {

struct CliSessionStatus {
  std::string status;     // "" when unknown
  double updatedAt = 0;   // seconds since 1970; 0 when unknown
  bool operator==(const CliSessionStatus&) const = default;
};

class CliSessionFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  explicit CliSessionFile(std::string sessionsDir);

  // ("", 0) when the file is missing, malformed, or names another process.
  CliSessionStatus daemonSessionStatus(std::int32_t claudePid) const;

 private:
  std::string sessionsDir_;
};

}  // namespace gp
