#pragma once
// The recent projects as the app core uses them: at every published refresh
// it records the folders of the running sessions, and it reads the whole list
// when it looks for projects open without a session. The shell keeps the
// store (ProjectHistory, "projects.json"); the core only sees this interface.
// Main thread only.
#include <string>
#include <vector>

namespace gp {

struct ProjectHistoryEntry {
  std::string path;     // absolute folder path; the key
  double lastSeen = 0;  // seconds since 1970; 0 for a folder only seeded
  bool pinned = false;

  bool operator==(const ProjectHistoryEntry&) const = default;
};

class ProjectHistoryStore {
 public:
  virtual ~ProjectHistoryStore() = default;

  // Marks each distinct absolute folder as seen now, except one seen less
  // than a minute ago; saves once when anything changed. Folders without a
  // leading "/" (the desktop app's pseudo-folders) are ignored.
  virtual void record(const std::vector<std::string>& cwds) = 0;
  // Every entry: pinned first, then newest first, then by path.
  virtual std::vector<ProjectHistoryEntry> all() = 0;
};

}  // namespace gp
