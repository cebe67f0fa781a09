#pragma once
// The model behind the session lists of the popover and the main window:
// the rows of the last refresh and the folders open without a session,
// grouped by project or by status, ordered by pins, the user's drag orders
// and session numbers, with fold state (by hand, during a header drag, and
// automatically a minute after a project went all idle) and the rows whose
// agents are listed. One instance, shared, used on the main thread only.
// The folder order, the row orders and the pins survive a restart in the
// user defaults; everything else starts empty.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/model/DisplayItem.h"
#include "app/core/HeaderSource.h"
#include "app/core/model/SessionRow.h"

namespace gp {

class AppSettings;
class WallClock;

// The group a row is listed under when grouped by status: "needs", "done",
// "paused" and "working" keep their own; everything else ("idle", "seen",
// "checking") is listed under "idle".
SessionStatus statusGroup(SessionStatus status);

class ListModel {
 public:
  static constexpr double kIdleFoldDelay = 60;
  // When a project was idle from the start: long enough ago to fold at once.
  static constexpr double kDistantPast = -62135596800.0;

  // Reads the three saved lists from the settings' user defaults. Both must
  // outlive the model.
  ListModel(const AppSettings& settings, const WallClock& clock);

  // Readable and writable; writing has no further effect.
  std::vector<SessionRow> rows;
  std::vector<std::string> emptyProjects;

  void update(std::vector<SessionRow> newRows);
  void setEmptyProjects(std::vector<std::string> cwds) { emptyProjects = std::move(cwds); }
  std::vector<DisplayItem> items() const;

  bool isCollapsed(const std::string& key) const;
  void toggleCollapse(const std::string& key);
  bool expandGroup(std::int32_t containingShellPid);
  bool isAgentExpanded(const std::string& tty) const { return agentExpanded_.count(tty) > 0; }
  void toggleAgentExpanded(const std::string& tty);

  std::vector<SessionRow> orderedSessions(const std::string& cwd) const;
  std::vector<std::string> orderedFolders() const;
  HeaderSource source(const std::string& forCwd) const;

  void beginDragCollapseAll();
  void endDragCollapse();
  void setFolderOrder(std::vector<std::string> order);
  void setChildOrder(std::vector<std::string> order, const std::string& cwd);
  bool isPinned(const std::string& cwd) const;
  void togglePin(const std::string& cwd);

  static constexpr const char* kFolderOrderKey = "listFolderOrder";
  static constexpr const char* kChildOrderKey = "listChildOrder";
  static constexpr const char* kPinnedKey = "listPinnedFolders";

 private:
  bool allIdle(const std::string& cwd) const;
  bool folderSortsBefore(const std::string& a, const std::string& b) const;
  std::vector<SessionRow> sortedSessions(std::vector<SessionRow> group, const std::string& cwd) const;
  void appendRowItems(std::vector<DisplayItem>& out, const std::vector<SessionRow>& group) const;
  std::vector<DisplayItem> statusItems() const;
  std::vector<DisplayItem> projectItems() const;
  void save() const;

  const AppSettings& settings_;
  const WallClock& clock_;
  std::set<std::string> collapsed_;
  std::set<std::string> idleExpanded_;
  std::map<std::string, double> idleSince_;
  std::set<std::string> wasActive_;
  std::vector<std::string> folderOrder_;
  std::map<std::string, std::vector<std::string>> childOrder_;
  std::set<std::string> agentExpanded_;
  std::vector<std::string> pinnedFolders_;
  std::optional<std::set<std::string>> collapseBackup_;
};

}  // namespace gp
