/*
 * Compares the focus token in the data folder with the last one seen and acts only on a change. A
 * new token pins the session of its shell in the lists, then flashes the first row with that
 * shell.
 */
#include "app/attention/FocusFlash.h"

#include "app/attention/EditorProcess.h"
#include "app/attention/RingFlashes.h"
#include "app/core/FocusToken.h"
#include "app/core/PublishedSessions.h"
#include "app/core/ShellServices.h"
#include "app/settings/AppSettings.h"

namespace gp {

void FocusFlash::check() {
  std::string token = readFocusToken(p_.dataDir);
  if (token == lastFlashToken_) return;
  // Stored before any early return below, so one token is handled once, even when it names no
  // shell or the settings forbid a flash.
  lastFlashToken_ = std::move(token);
  if (p_.trackHome) p_.trackHome();
  const auto pid = focusedShellPid(lastFlashToken_);
  if (!pid) return;
  p_.shell.focusSession(*pid);

  const AppSettings& s = p_.settings;
  const bool ring = s.ringOnFocusClick();
  const bool caption = s.captionOnFocusClick() && s.captionEnabled();
  if (!s.highlightsEnabled() || !(ring || caption)) return;
  for (const SessionRow& row : p_.sessions.rows()) {
    if (row.shellPid != *pid) continue;
    const auto editor = editorProcessOf(p_.workspace, row);
    // The first row with the shell decides: without a running editor for it, later rows aren't
    // tried.
    if (!editor) return;
    RingFlashes::PaneRing flash;
    flash.editorPid = editor->pid;
    flash.shellPid = *pid;
    flash.status = row.status;
    flash.editorDesktopId = editor->desktopId;
    flash.caption = RingCaption::of(row, s);
    flash.rowId = row.id();
    flash.ringEligible = ring;
    flash.captionEligible = s.captionOnFocusClick();
    p_.ring.flashFocused(flash);
    return;
  }
}

}  // namespace gp
