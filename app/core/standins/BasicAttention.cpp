#include "app/core/standins/BasicAttention.h"

#include "app/core/model/EditorApp.h"
#include "app/core/FocusToken.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

constexpr const char* kDesktopBundleId = "com.anthropic.claudefordesktop";

bool needsAttention(const SessionRow& row) {
  return row.status == "needs" || row.status == "paused";
}

}  // namespace

BasicAttention::BasicAttention(std::string dataDir, const Workspace& workspace,
                               std::string ownBundleId, std::function<void()> requestRefresh)
    : dataDir_(std::move(dataDir)),
      workspace_(workspace),
      ownBundleId_(std::move(ownBundleId)),
      requestRefresh_(std::move(requestRefresh)) {}

void BasicAttention::noteLaunchFocusToken(const std::string& token) {
  lastFocusToken_ = token;
  lastFlashToken_ = token;
}

std::vector<SessionRow> BasicAttention::applyAck(std::vector<SessionRow> rows) {
  return acked_.apply(std::move(rows));
}

void BasicAttention::notifyTransitions(const std::vector<SessionRow>& rows) {
  std::map<std::string, std::string> next;
  for (const SessionRow& row : rows) next.emplace(row.id(), row.status);
  lastStatus_ = std::move(next);
}

bool BasicAttention::appIsAttentionSession(const std::string& bundleId,
                                           const std::vector<SessionRow>& rows) const {
  bool any = false;
  for (const SessionRow& row : rows) any = any || needsAttention(row);
  if (!any) return false;
  if (editorAppFromRawValue(bundleId)) {
    auto pid = focusedShellPid(readFocusToken(dataDir_));
    if (!pid) return false;
    for (const SessionRow& row : rows) {
      if (needsAttention(row) && row.shellPid == *pid) return true;
    }
    return false;
  }
  if (bundleId == kDesktopBundleId) {
    for (const SessionRow& row : rows) {
      if (needsAttention(row) && row.isDesktop) return true;
    }
  }
  return false;
}

void BasicAttention::trackHome(const std::vector<SessionRow>& rows) {
  auto front = workspace_.frontmostApplication();
  if (!front) return;
  if (front->bundleIdentifier == ownBundleId_) return;
  if (appIsAttentionSession(front->bundleIdentifier, rows)) return;
  homeApp_ = JumpOrigin{front->pid, 0, {}, 0};
}

void BasicAttention::dismissFocusedToast(const std::vector<SessionRow>& rows) {
  std::string token = readFocusToken(dataDir_);
  if (token == lastFocusToken_) return;
  lastFocusToken_ = token;
  auto pid = focusedShellPid(token);
  if (!pid) return;
  checking_.dropExcept(*pid);
  for (const SessionRow& row : rows) {
    if (row.shellPid != *pid) continue;
    // Only the terminal's first session reacts.
    if (row.status == "needs") {
      checking_.enter(row);
    } else if (row.status == "done") {
      acked_.acknowledge(row.id(), row.status);
      if (requestRefresh_) requestRefresh_();  // shows "seen" at the next publish
    }
    break;
  }
}

void BasicAttention::pruneChecking(const std::vector<SessionRow>& rows) {
  if (!checking_.empty()) checking_.prune(rows);
}

std::vector<SessionRow> BasicAttention::applyChecking(const std::vector<SessionRow>& rows) const {
  return checking_.apply(rows);
}

void BasicAttention::checkFocusFlash(const std::vector<SessionRow>& rows) {
  std::string token = readFocusToken(dataDir_);
  if (token == lastFlashToken_) return;
  lastFlashToken_ = token;
  trackHome(rows);
}

}  // namespace gp
