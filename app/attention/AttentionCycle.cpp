#include "app/attention/AttentionCycle.h"

#include "app/attention/CachedWindowRaise.h"
#include "app/attention/EditorChannel.h"
#include "app/attention/JumpController.h"
#include "app/attention/JumpPool.h"
#include "app/attention/OriginSnapshots.h"
#include "app/core/PublishedSessions.h"
#include "app/core/ShellServices.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

std::string describe(const SessionRow& row) {
  return row.display() + "/" + std::string(statusWord(row.status)) + "/sh" + std::to_string(row.shellPid);
}

}  // namespace

void AttentionCycle::closePopover() {
  p_.shell.closePopoverForJump();
}

void AttentionCycle::jumpToNextAttention() {
  const std::vector<SessionRow> pool = firstPool(p_.sessions.rows(), p_.settings.jumpPriority());
  const bool frontInPool = p_.jumps.front().isInPool(pool);
  std::string listed;
  for (const SessionRow& row : pool) listed += (listed.empty() ? "" : " ") + describe(row);
  p_.log.log("GP jump:", "hotkey pool=[" + listed + "] lastJumped=" + walk_.lastJumpedId.value_or("-") +
                             " frontInPool=" + (frontInPool ? "1" : "0"));
  if (pool.empty()) {
    p_.log.log("GP jump:", "pool EMPTY → returnToOrigin");
    returnToOrigin();
    return;
  }
  // Moving within the pool keeps the origin of the walk's first press.
  if (!frontInPool && !walk_.pendingAutoReturn) walk_.origin = p_.origins.captureJumpOrigin();
  closePopover();
  std::size_t index = 0;
  if (walk_.lastJumpedId) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (pool[i].id() == *walk_.lastJumpedId) {
        index = (i + 1) % pool.size();
        break;
      }
    }
  }
  const SessionRow& target = pool[index];
  walk_.lastJumpedId = target.id();
  p_.log.log("GP jump:", "→ target " + target.display() + " status=" + std::string(statusWord(target.status)) +
                             " shellPid=" + std::to_string(target.shellPid) + " (idx " + std::to_string(index) +
                             "/" + std::to_string(pool.size()) + ")");
  p_.jumps.focus(target);
}

void AttentionCycle::returnToOrigin() {
  if (!walk_.origin) {
    p_.log.log("GP jump:", "returnToOrigin — no origin recorded (no-op)");
    return;
  }
  const JumpOrigin origin = *walk_.origin;
  const std::vector<SessionRow>& rows = p_.sessions.rows();
  const SessionRow* home = nullptr;
  for (const SessionRow& row : rows) {
    if (row.shellPid == origin.shellPid) {
      home = &row;
      break;
    }
  }
  p_.log.log("GP jump:", "returnToOrigin pid=" + std::to_string(origin.pid) + " wid=" + std::to_string(origin.wid) +
                             " shellPid=" + std::to_string(origin.shellPid) + " homeStatus=" +
                             (home ? std::string(statusWord(home->status)) : std::string("n/a")));
  walk_ = JumpWalk{};
  if (origin.shellPid > 0 && home) {
    const SessionRow target = *home;  // focus() may not keep the rows as they are
    p_.jumps.focus(target);
    return;
  }
  closePopover();
  p_.jumps.channel().beginJump();  // stops an editor focus chain still running
  if (origin.wid != 0) p_.jumps.spaces().switchToSpace(origin.wid);
  if (origin.window) {
    (void)p_.accessibility.setMessagingTimeout(origin.window, kRaiseMessagingTimeout);
    (void)p_.accessibility.performAction(origin.window, ax::RaiseAction);
  }
  if (p_.workspace.application(origin.pid))
    (void)p_.workspace.activate(origin.pid, ActivateIgnoringOtherApps);
  if (origin.wid != 0) p_.jumps.spaces().focusWindow(origin.pid, origin.wid);
}

}  // namespace gp
