/*
 * Filters rows and statuses for a jump walk, keeping the order of the input in both cases.
 */
#include "app/attention/JumpPool.h"

namespace gp {

std::vector<SessionRow> firstPool(const std::vector<SessionRow>& rows, const std::vector<SessionStatus>& order) {
  for (SessionStatus status : order) {
    std::vector<SessionRow> pool;
    for (const SessionRow& row : rows) {
      if (row.status == status) pool.push_back(row);
    }
    // With the order needs, paused and rows A paused, B paused, the empty needs pool is passed
    // over and A, B is returned.
    if (!pool.empty()) return pool;
  }
  return {};
}

std::vector<SessionStatus> attentionOrder(const std::vector<SessionStatus>& priority) {
  std::vector<SessionStatus> out;
  for (SessionStatus status : priority) {
    if (needsUser(status)) out.push_back(status);
  }
  return out;
}

}  // namespace gp
