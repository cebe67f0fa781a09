/*
 * Judges the application in front by its desktop id or browser name, then asks what it shows: the
 * focus token for editors and browsers, the focused window for the desktop app. isSession() tests
 * one row, isInPool() whether some row of a list fits.
 */
#include "app/attention/FrontSession.h"

#include "app/attention/BrowserWindows.h"

#include "app/core/FocusToken.h"
#include "app/core/desktop/DesktopAppWatcher.h"
#include "platform/system/Workspace.h"

namespace gp {

bool FrontSession::isSession(const SessionRow& row) const {
  auto front = workspace_.frontmostApplication();
  if (!front) return false;
  if (row.isDesktop) {
    if (front->desktopId != DesktopAppWatcher::kDesktopId) return false;
    if (row.desktopWid == 0) return true;
    return desktop_.focusedWindow() == row.desktopWid;
  }
  // An editor served to a browser shows in the browser's window.
  const bool shows = row.editorInBrowser ? isBrowserName(front->name) : front->desktopId == rawValue(row.editor);
  if (!shows) return false;
  // The token is read last, once the right application is known to be in front; it may still name
  // a terminal the user has left.
  return focusedShellPid(readFocusToken(dataDir_)) == row.shellPid;
}

bool FrontSession::isInPool(const std::vector<SessionRow>& pool) const {
  auto front = workspace_.frontmostApplication();
  if (!front) return false;
  const bool browser = isBrowserName(front->name);
  if (browser || editorAppFromRawValue(front->desktopId)) {
    auto shell = focusedShellPid(readFocusToken(dataDir_));
    if (!shell) return false;
    for (const SessionRow& row : pool) {
      // A browser in front may show any page, so there the row must also belong to an editor
      // served to one.
      if (row.shellPid == *shell && (!browser || row.editorInBrowser)) return true;
    }
    return false;
  }
  if (front->desktopId == DesktopAppWatcher::kDesktopId) {
    for (const SessionRow& row : pool) {
      if (row.isDesktop) return true;
    }
  }
  return false;
}

}  // namespace gp
