/*
 * Keeps the "checking" marks, their toasts and the rendered rows in step. Marks change first, and
 * toasts and rendering follow only when a mark really changed. The last focus token is remembered
 * so that repeated publishes react to one focus change once.
 */
#include "app/attention/CheckingFlow.h"

#include "app/attention/AttentionToasts.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "app/core/CoreRequests.h"
#include "app/core/FocusToken.h"
#include "app/core/PublishedSessions.h"

namespace gp {

void CheckingFlow::enterChecking(const SessionRow& row) {
  if (!p_.marks.enter(row)) return;
  p_.toasts.check(row.id());
  p_.requests.renderRows();
}

void CheckingFlow::dropChecking(std::int32_t exceptShellPid) {
  const std::vector<std::string> dropped = p_.marks.dropExcept(exceptShellPid);
  if (dropped.empty()) return;
  for (const std::string& id : dropped) p_.toasts.uncheck(id);
  p_.requests.renderRows();
}

void CheckingFlow::dismissFocusedToast() {
  std::string token = readFocusToken(p_.dataDir);
  if (token == lastFocusToken_) return;
  // Stored before it is parsed, so a token that names no shell also counts as handled, and going
  // back to the earlier terminal is a change again.
  lastFocusToken_ = std::move(token);
  const auto pid = focusedShellPid(lastFocusToken_);
  if (!pid) return;
  p_.toasts.dismissForShell(*pid);
  dropChecking(*pid);

  // The terminal's first session decides: it waits, or it is done.
  for (const SessionRow& row : p_.sessions.rows()) {
    if (row.shellPid != *pid) continue;
    if (row.status == SessionStatus::needs) {
      enterChecking(row);
    } else if (row.status == SessionStatus::done) {
      p_.acknowledgements.acknowledge(row.id(), row.status);
      p_.requests.refresh();  // it reads "seen" from the next publish on
    }
    // Stops at the first row of the shell even when its status asks for nothing; later rows of the
    // same terminal are not looked at.
    return;
  }
}

void CheckingFlow::pruneChecking() {
  if (!p_.marks.empty()) p_.marks.prune(p_.sessions.rows());
}

}  // namespace gp
