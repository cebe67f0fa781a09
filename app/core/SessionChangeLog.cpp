/*
 * Turns successive publishes into log lines by building a map of label and status per row id,
 * comparing it with the map from the publish before and then replacing that one, so the first
 * publish logs a "+" for each row.
 */
#include "app/core/SessionChangeLog.h"

#include "platform/foundation/SystemLog.h"

namespace gp {

std::string SessionChangeLog::labelOf(const SessionRow& row) {
  std::string label = row.folder + " #" + row.seqLabel();
  if (!row.tty.empty()) label += " (" + row.tty + ")";
  return label;
}

void SessionChangeLog::published(const std::vector<SessionRow>& rows) {
  std::map<std::string, Seen> next;
  for (const SessionRow& row : rows) {
    Seen seen{labelOf(row), row.status};
    auto it = last_.find(row.id());
    if (it == last_.end()) {
      log_.log(kArea, "+ " + seen.label + " " + std::string(statusWord(seen.status)));
    } else if (it->second.status != seen.status) {
      log_.log(kArea, seen.label + " " + std::string(statusWord(it->second.status)) + " -> " +
                          std::string(statusWord(seen.status)));
    }
    // Stored even when only the label changed, which logs nothing, so a later "-" line shows the
    // newest label.
    next.insert_or_assign(row.id(), std::move(seen));
  }
  for (const auto& [id, seen] : last_) {
    if (!next.count(id)) log_.log(kArea, "- " + seen.label);
  }
  last_ = std::move(next);
}

}  // namespace gp
