/*
 * trackHome offers the front application as the new home, and appIsAttentionSession can veto it
 * after the cheaper checks. That test gathers the published sessions that need the user, then
 * matches an editor by the shell pid in the focus token and the desktop app by its row flag; an
 * application of neither kind passes.
 */
#include "app/attention/HomeTracker.h"

#include <algorithm>
#include <vector>

#include "app/attention/OriginSnapshots.h"
#include "app/core/FocusToken.h"
#include "app/core/PublishedSessions.h"
#include "app/core/desktop/DesktopAppWatcher.h"
#include "app/core/model/EditorApp.h"
#include "platform/system/Workspace.h"

namespace gp {

bool HomeTracker::appIsAttentionSession(const std::string& desktopId) const {
  std::vector<SessionRow> waiting;
  for (const SessionRow& row : p_.sessions.rows()) {
    if (needsUser(row.status)) waiting.push_back(row);
  }
  if (waiting.empty()) return false;
  if (editorAppFromRawValue(desktopId)) {
    const auto pid = focusedShellPid(readFocusToken(p_.dataDir));
    // Only the focused shell counts: with sessions waiting in shells 41 and 52 and the focus in
    // 60, the editor can still become home.
    return pid && std::any_of(waiting.begin(), waiting.end(), [&](const SessionRow& r) { return r.shellPid == *pid; });
  }
  if (desktopId == DesktopAppWatcher::kDesktopId) {
    return std::any_of(waiting.begin(), waiting.end(), [](const SessionRow& r) { return r.isDesktop; });
  }
  return false;
}

void HomeTracker::trackHome() {
  auto front = p_.workspace.frontmostApplication();
  if (!front) return;
  if (front->desktopId == p_.ownDesktopId) return;
  if (appIsAttentionSession(front->desktopId)) return;
  if (auto snapshot = p_.origins.originSnapshot(*front)) homeApp_ = std::move(snapshot);
}

}  // namespace gp
