/*
 * Turns hot-key presses into jumps through the sessions that need the user, and brings the user
 * back afterwards. A press first settles whether the front window already shows a session of the
 * walk, at once or through an answer that arrives later, and then chooses its target from freshly
 * read rows. The walk state links the presses: the last target gives the next one, the visited ids
 * widen the front-window test, and the origin is where an empty pool leads back to. The idle
 * auto-jump shares that state.
 */
#include "app/attention/AttentionCycle.h"

#include <algorithm>

#include "app/attention/CachedWindowRaise.h"
#include "app/attention/EditorChannel.h"
#include "app/attention/JumpController.h"
#include "app/attention/JumpPool.h"
#include "app/attention/OriginSnapshots.h"
#include "app/attention/TerminalTabJump.h"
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
  const std::vector<SessionRow> walked = walkSessions(pool);
  const bool shown = !pool.empty() && p_.jumps.front().isInPool(walked);
  // Asking the desktop is pointless in these three cases: an empty pool goes back whatever is in
  // front, a pending return keeps its origin, and a shown session has already answered the
  // question.
  if (pool.empty() || walk_.pendingAutoReturn || shown) {
    press(shown);
    return;
  }
  // A terminal's window: which terminal it shows is asked of the desktop.
  std::vector<std::string> terminals;
  for (const SessionRow& row : walked)
    if (row.terminalApp && !row.tty.empty()) terminals.push_back(row.tty);
  const std::optional<ActiveWindow> active = p_.workspace.activeWindow();
  TerminalTabJump& terminal = p_.jumps.terminals();
  // Without a terminal to look for, a numbered active window, or a way to tell windows apart, the
  // press counts as coming from outside the walk.
  if (terminals.empty() || !active || active->number == 0 || !terminal.tellsWindows()) {
    press(false);
    return;
  }
  // The answer may come after a publish, which is why only the yes or no is handed on and not the
  // pool. The weak binding drops the answer if the cycle is gone by then.
  terminal.findShownIn(active->number, std::move(terminals),
                       weak_.bind([](AttentionCycle& c, const std::optional<std::string>& shownTab) {
                         c.press(shownTab.has_value());
                       }));
}

// Pool sessions come first, then visited ones that left the pool, in row order. A visited session
// that is no longer published drops out, because only current rows are searched.
std::vector<SessionRow> AttentionCycle::walkSessions(const std::vector<SessionRow>& pool) const {
  std::vector<SessionRow> out = pool;
  for (const SessionRow& row : p_.sessions.rows()) {
    const std::string id = row.id();
    const bool visited = std::find(walk_.visited.begin(), walk_.visited.end(), id) != walk_.visited.end();
    const bool inPool = std::any_of(pool.begin(), pool.end(), [&](const SessionRow& r) { return r.id() == id; });
    if (visited && !inPool) out.push_back(row);
  }
  return out;
}

void AttentionCycle::press(bool frontInWalk) {
  // The rows as they are now: a publish may have come while the desktop was asked.
  const std::vector<SessionRow> pool = firstPool(p_.sessions.rows(), p_.settings.jumpPriority());
  std::string listed;
  for (const SessionRow& row : pool) listed += (listed.empty() ? "" : " ") + describe(row);
  p_.log.log("GP jump:", "hotkey pool=[" + listed + "] lastJumped=" + walk_.lastJumpedId.value_or("-") +
                             " frontInPool=" + (frontInWalk ? "1" : "0"));
  if (pool.empty()) {
    p_.log.log("GP jump:", "pool EMPTY → returnToOrigin");
    returnToOrigin();
    return;
  }
  // Moving within the walk keeps the origin of its first press; a press from
  // elsewhere starts a walk of its own.
  if (!frontInWalk && !walk_.pendingAutoReturn) {
    // Only the origin and the visited ids start afresh. lastJumpedId stays, so a new walk goes on
    // after the last target instead of starting at the first session again.
    walk_.origin = p_.origins.captureJumpOrigin();
    walk_.visited.clear();
  }
  closePopover();
  // Stays 0 when nothing was jumped to yet or the last target has left the pool. With three
  // sessions and the last target at index 2, (2 + 1) % 3 gives 0, so the walk wraps to the first;
  // a pool of one gives its only session again.
  std::size_t index = 0;
  if (walk_.lastJumpedId) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (pool[i].id() == *walk_.lastJumpedId) {
        index = (i + 1) % pool.size();
        break;
      }
    }
  }
  const SessionRow target = pool[index];
  walk_.lastJumpedId = target.id();
  if (std::find(walk_.visited.begin(), walk_.visited.end(), target.id()) == walk_.visited.end())
    walk_.visited.push_back(target.id());
  p_.jumps.focus(target, "hotkey (idx " + std::to_string(index) + "/" + std::to_string(pool.size()) + ")");
}

void AttentionCycle::returnToOrigin() {
  if (!walk_.origin) {
    p_.log.log("GP jump:", "returnToOrigin — no origin recorded (no-op)");
    return;
  }
  // Copied because the walk that holds it is reset before the origin is used.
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
  // Reset before any jump, which also clears pendingAutoReturn, so the next press records a new
  // origin.
  walk_ = JumpWalk{};
  // A shell pid of 0 stands for no terminal, even if a row with pid 0 matched in the loop above.
  if (origin.shellPid > 0 && home) {
    const SessionRow target = *home;  // focus() may not keep the rows as they are
    p_.jumps.focus(target, "return to origin");
    return;
  }
  closePopover();
  p_.jumps.channel().beginJump();  // stops an editor focus chain still running
  // The Space is switched before the window is raised and its application activated; the window
  // itself gets the focus last, after the activation.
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
