/*
 * Keeps the status each session had when the user saw it and shows "seen" for as long as the
 * incoming row still has that status.
 */
#include "app/core/Acknowledgements.h"

#include <algorithm>
#include <set>

#include "app/core/model/StatusOverlay.h"

namespace gp {

void Acknowledgements::acknowledge(const std::string& id, SessionStatus status) {
  acked_[id] = status;
}

// Rows must carry their real status: with "done" stored, a row already reading "seen" would not
// match and would lose its entry.
std::vector<SessionRow> Acknowledgements::apply(std::vector<SessionRow> rows) {
  std::set<std::string> ids;
  for (const SessionRow& row : rows) ids.insert(row.id());
  std::erase_if(acked_, [&](const auto& entry) { return !ids.contains(entry.first); });

  for (SessionRow& row : rows) {
    auto it = acked_.find(row.id());
    if (it == acked_.end()) continue;
    if (it->second == row.status) {
      row = overlaidRow(row, SessionStatus::seen);
    } else {
      acked_.erase(it);  // it moved on: its next "done" shows as "done" again
    }
  }
  // Rows equal in both cwd and seq keep their incoming order.
  std::stable_sort(rows.begin(), rows.end(), [](const SessionRow& a, const SessionRow& b) {
    if (a.cwd != b.cwd) return a.cwd < b.cwd;
    return a.seq < b.seq;
  });
  return rows;
}

}  // namespace gp
