#pragma once
// The recent projects: the folders in which sessions have been seen, kept in
// "projects.json" in the data directory and mirrored in memory. The file is
// read once, at the first call; when it yields nothing, the history is seeded
// from the "projects" of Claude Code's ~/.claude.json (existing absolute
// folders, never seen). Every change is written through at once, whole and
// atomically. Only absolute paths are kept, from the file and from add().
// File errors are never reported: a read gives nothing, a failed
// write leaves the old file and the table keeps its state for the next save.
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "app/core/ProjectHistoryStore.h"

namespace gp {

class WallClock;

class ProjectHistory final : public ProjectHistoryStore {
 public:
  // A folder recorded again within this many seconds is left alone, so the
  // refresh loop does not rewrite the file every 2.5 s.
  static constexpr double kRecordInterval = 60;
  // Caps on the two files read; both are small in practice.
  static constexpr std::size_t kMaxHistoryBytes = 16u << 20;
  static constexpr std::size_t kMaxClaudeJsonBytes = 64u << 20;

  // `dataDir` holds "projects.json"; `claudeJson` is ~/.claude.json. The
  // clock must outlive the history.
  ProjectHistory(std::string dataDir, std::string claudeJson, const WallClock& clock);

  void record(const std::vector<std::string>& cwds) override;
  std::vector<ProjectHistoryEntry> all() override;

  // Adds the folder, or marks it seen now; stored exactly as given. A path
  // that is not absolute is refused (false), as it is on load.
  bool add(const std::string& path);
  // Pins or unpins a folder already in the history; others are not added.
  void setPinned(const std::string& path, bool pinned);
  void remove(const std::string& path);

  const std::string& filePath() const { return file_; }

 private:
  struct Seen {
    double lastSeen = 0;
    bool pinned = false;
  };

  void load();
  // False when the file exists but cannot be used (unreadable, not a list).
  bool readFile();
  void seed();
  void save() const;

  std::string dataDir_;
  std::string file_;
  std::string claudeJson_;
  const WallClock& clock_;
  std::map<std::string, Seen> table_;
  bool loaded_ = false;
  bool writesBlocked_ = false;
};

}  // namespace gp
