/*
 * Keeps the marks as a set of row ids, apart from the rows, and lays them over a copy for display.
 */
#include "app/core/CheckingMarks.h"

#include "app/core/model/StatusOverlay.h"

namespace gp {

bool CheckingMarks::enter(const SessionRow& row) {
  if (row.status != SessionStatus::needs) return false;
  return ids_.insert(row.id()).second;
}

// Needs rows without the overlay: one already reading "checking" is not "needs", so its mark would
// go.
void CheckingMarks::prune(const std::vector<SessionRow>& rows) {
  std::erase_if(ids_, [&](const std::string& id) {
    for (const SessionRow& row : rows) {
      if (row.id() == id) return row.status != SessionStatus::needs;  // the first row with the id decides
    }
    return true;
  });
}

std::vector<std::string> CheckingMarks::dropExcept(std::int32_t shellPid) {
  // The "#" makes the whole pid match: for 12, an id ending in "#312" is dropped, not kept.
  const std::string suffix = "#" + std::to_string(shellPid);
  std::vector<std::string> dropped;
  std::erase_if(ids_, [&](const std::string& id) {
    if (id.ends_with(suffix)) return false;
    dropped.push_back(id);
    return true;
  });
  return dropped;
}

std::vector<SessionRow> CheckingMarks::apply(std::vector<SessionRow> rows) {
  if (ids_.empty()) return rows;
  for (SessionRow& row : rows) {
    if (row.status == SessionStatus::needs && ids_.contains(row.id())) {
      row = overlaidRow(row, SessionStatus::checking);
    }
  }
  return rows;
}

}  // namespace gp
