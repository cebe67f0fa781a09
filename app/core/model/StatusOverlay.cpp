/*
 * Changes only a copy, so the caller's row keeps its live details.
 */
#include "app/core/model/StatusOverlay.h"

namespace gp {

SessionRow overlaidRow(const SessionRow& row, SessionStatus status) {
  SessionRow out = row;
  out.status = status;
  out.agents.clear();
  out.tokensExact = false;
  out.bgShellsSince = 0;
  return out;
}

}  // namespace gp
