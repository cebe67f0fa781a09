#include "app/attention/HomeTracker.h"

#include <algorithm>

#include "app/core/FocusToken.h"
#include "app/core/PublishedSessions.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

constexpr const char* kDesktopBundleId = "com.anthropic.claudefordesktop";

}  // namespace

bool HomeTracker::appIsAttentionSession(const std::string& bundleId) const {
  std::vector<SessionRow> waiting;
  for (const SessionRow& row : p_.sessions.rows()) {
    if (needsUser(row.status)) waiting.push_back(row);
  }
  if (waiting.empty()) return false;
  if (editorAppFromRawValue(bundleId)) {
    const auto pid = focusedShellPid(readFocusToken(p_.dataDir));
    return pid && std::any_of(waiting.begin(), waiting.end(), [&](const SessionRow& r) { return r.shellPid == *pid; });
  }
  if (bundleId == kDesktopBundleId) {
    return std::any_of(waiting.begin(), waiting.end(), [](const SessionRow& r) { return r.isDesktop; });
  }
  return false;
}

void HomeTracker::trackHome() {
  auto front = p_.workspace.frontmostApplication();
  if (!front) return;
  if (front->bundleIdentifier == p_.ownBundleId) return;
  if (appIsAttentionSession(front->bundleIdentifier)) return;
  homeApp_ = JumpOrigin{front->pid, 0, {}, 0};
}

}  // namespace gp
