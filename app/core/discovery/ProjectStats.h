#pragma once
// Per-project figures from Claude Code's ~/.claude.json: the token totals of
// each project's last session and the model it used, with the context limit
// that model implies. The file can be large and Claude Code rewrites it
// often, so one parse serves both tables and is kept until the file changes
// (size, time or inode). Used by one scan at a time; not thread-safe.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace gp {

class ProjectStats {
 public:
  using TokenMap = std::map<std::string, std::int64_t>;
  using ModelMap = std::map<std::string, std::string>;
  using LimitMap = std::map<std::string, std::int64_t>;

  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  explicit ProjectStats(std::string claudeJsonPath);

  // Project path to the sum of its four last-session token totals (only
  // totals of 1 or more are listed).
  TokenMap loadTokensByCwd();
  // Project path to its model key: among the non-haiku keys of its
  // "lastModelUsage", the first long-context one, else the first.
  ModelMap loadModelKeyByCwd();

  // The window of each key's model (ContextWindow); 200,000 for a model
  // that table does not know.
  static LimitMap ctxLimits(const ModelMap& modelKeys);
  // The entry of the folder or its nearest listed parent; else 1,000,000 when
  // any project is long-context, 200,000 when any is listed, 0 when none is.
  static std::int64_t ctxLimit(const std::string& cwd, const LimitMap& limits);
  // The entry of the folder or its nearest listed parent; else "".
  static std::string modelKey(const std::string& cwd, const ModelMap& keys);

  std::uint64_t parses() const { return parses_; }

 private:
  void refresh();

  std::string path_;
  std::string stamp_;
  TokenMap tokens_;
  ModelMap models_;
  std::uint64_t parses_ = 0;
};

}  // namespace gp
