/*
 * Reacts to each published list of rows: it records their statuses, notes which application the
 * user was in, handles a newly focused terminal and prunes checking marks. Focus comes as a token
 * read from the data directory. dismissFocusedToast() and checkFocusFlash() each keep their own
 * last token, so one handling a change does not hide it from the other.
 */
#include "app/core/standins/BasicAttention.h"

#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "app/core/CoreRequests.h"
#include "app/core/FocusToken.h"
#include "app/core/model/EditorApp.h"
#include "app/core/PublishedSessions.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

constexpr const char* kDesktopBundleId = "com.anthropic.claudefordesktop";

}  // namespace

BasicAttention::BasicAttention(Parts parts) : p_(std::move(parts)) {}

void BasicAttention::published(const std::vector<SessionRow>& rows) {
  notifyTransitions(rows);
  trackHome(rows);
  // (The idle auto-jump and the automatic return come here once jumps exist.)
  dismissFocusedToast(rows);
  pruneChecking(rows);
}

void BasicAttention::notifyTransitions(const std::vector<SessionRow>& rows) {
  // Built anew each time, so ids no longer published drop out; of rows with equal ids the first
  // one's status is kept.
  std::map<std::string, SessionStatus> next;
  for (const SessionRow& row : rows) next.emplace(row.id(), row.status);
  lastStatus_ = std::move(next);
}

bool BasicAttention::appIsAttentionSession(const std::string& bundleId,
                                           const std::vector<SessionRow>& rows) const {
  bool any = false;
  for (const SessionRow& row : rows) any = any || needsUser(row.status);
  if (!any) return false;
  if (editorAppFromRawValue(bundleId)) {
    // An editor in front is not enough: the focused shell must belong to a row that needs the
    // user.
    auto pid = focusedShellPid(readFocusToken(p_.dataDir));
    if (!pid) return false;
    for (const SessionRow& row : rows) {
      if (needsUser(row.status) && row.shellPid == *pid) return true;
    }
    return false;
  }
  if (bundleId == kDesktopBundleId) {
    for (const SessionRow& row : rows) {
      if (needsUser(row.status) && row.isDesktop) return true;
    }
  }
  return false;
}

void BasicAttention::trackHome() { trackHome(p_.sessions.rows()); }

void BasicAttention::trackHome(const std::vector<SessionRow>& rows) {
  auto front = p_.workspace.frontmostApplication();
  if (!front) return;
  if (front->bundleIdentifier == p_.ownBundleId) return;
  // Each early return keeps the previous homeApp_, so visiting a waiting session does not
  // overwrite where the user came from.
  if (appIsAttentionSession(front->bundleIdentifier, rows)) return;
  homeApp_ = JumpOrigin{front->pid, 0, {}, 0};
}

void BasicAttention::dismissFocusedToast(const std::vector<SessionRow>& rows) {
  std::string token = readFocusToken(p_.dataDir);
  if (token == lastFocusToken_) return;
  // Stored before the pid is checked, so a token without one is not handled again until it
  // changes.
  lastFocusToken_ = token;
  auto pid = focusedShellPid(token);
  if (!pid) return;
  bool marksChanged = !p_.checking.dropExcept(*pid).empty();
  for (const SessionRow& row : rows) {
    if (row.shellPid != *pid) continue;
    if (row.status == SessionStatus::needs) {
      // enter() stands left of the || so that it runs even when marksChanged is already true.
      marksChanged = p_.checking.enter(row) || marksChanged;
    } else if (row.status == SessionStatus::done) {
      p_.acknowledgements.acknowledge(row.id(), row.status);
    }
  }
  if (marksChanged) p_.requests.renderRows();
  // One refresh for the whole terminal: its acknowledged rows read "seen" then.
  p_.requests.refresh();
}

void BasicAttention::pruneChecking(const std::vector<SessionRow>& rows) {
  if (!p_.checking.empty()) p_.checking.prune(rows);
}

void BasicAttention::checkFocusFlash() {
  std::string token = readFocusToken(p_.dataDir);
  if (token == lastFlashToken_) return;
  lastFlashToken_ = token;
  trackHome();
}

}  // namespace gp
