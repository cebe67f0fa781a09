/*
 * Builds a return point from three independent clues: the focused window, its number and a
 * session's shell. Each may be missing, and the snapshot stands as long as one was found.
 */
#include "app/attention/OriginSnapshots.h"

#include "app/core/FocusToken.h"
#include "app/core/PublishedSessions.h"
#include "app/core/model/EditorApp.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/WindowList.h"

namespace gp {

std::optional<JumpOrigin> OriginSnapshots::captureJumpOrigin() const {
  auto front = p_.workspace.frontmostApplication();
  if (!front) return std::nullopt;
  // In our own windows there is nowhere to return to.
  if (front->desktopId == p_.ownDesktopId) return std::nullopt;
  return originSnapshot(*front);
}

std::optional<JumpOrigin> OriginSnapshots::originSnapshot(const RunningApplication& app) const {
  JumpOrigin origin;
  origin.pid = app.pid;
  Accessibility& ax = p_.accessibility;
  // The timeout set on this element limits how long an application that does not answer can hold
  // up the main thread.
  const AXElement element = ax.applicationElement(app.pid);
  (void)ax.setMessagingTimeout(element, kMessagingTimeout);
  if (auto window = ax.elementAttribute(element, ax::FocusedWindow)) {
    origin.window = *window;
    origin.wid = ax.windowNumber(*window).valueOr(0);
  }
  // Number 0 stands for unknown, also when the element was found but gave no number; the element
  // is then kept beside the number found here.
  if (origin.wid == 0) {
    for (const WindowInfo& w : p_.windows.windows(WindowList::Option::OnScreenOnlyExcludingDesktop)) {
      if (w.ownerPid == app.pid && w.layer == 0) {
        origin.wid = w.number;
        break;
      }
    }
  }
  if (editorAppFromRawValue(app.desktopId)) {
    if (auto shell = focusedShellPid(readFocusToken(p_.dataDir))) {
      // A focused shell counts only if a published session owns it, so an ordinary editor terminal
      // adds nothing to the origin.
      for (const SessionRow& row : p_.sessions.rows()) {
        if (row.shellPid == *shell) {
          origin.shellPid = *shell;
          break;
        }
      }
    }
  }
  if (!origin.window && origin.wid == 0 && origin.shellPid < 1) return std::nullopt;
  return origin;
}

}  // namespace gp
