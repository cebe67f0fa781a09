/*
 * Carries out the shell's actions over the Spaces service and the system log. Spaces answers that
 * are absent do not reach the caller as errors: the full-screen question falls back to false, and
 * a failed switch is logged.
 */
#include "app/shell/BasicShellActions.h"

#include "platform/foundation/SystemLog.h"
#include "platform/system/Spaces.h"
#include "platform/ui/Application.h"

namespace gp {

void BasicShellActions::focus(const SessionRow& row) { log_.log("GP jump:", "to " + row.id()); }

std::optional<std::string> BasicShellActions::openProject(const std::string& path) {
  log_.log("GP recent:", "open " + path);
  return std::nullopt;
}

bool BasicShellActions::isFullscreenSpace(std::uint32_t displayId) const {
  std::string uuid;
  // The Spaces service names displays by UUID, so the number is translated first; a display that
  // is not among the screens leaves the UUID empty and the answer false.
  for (const Screen& s : app_.screens())
    if (s.displayId() == displayId) uuid = s.uuid();
  auto displays = spaces_.managedDisplaySpaces();
  if (!displays || uuid.empty()) return false;
  for (const DisplaySpaces& d : *displays) {
    // "Main": every display shares one set of Spaces.
    if (d.displayIdentifier != uuid && d.displayIdentifier != "Main") continue;
    // The first matching entry decides, and one without a current Space counts as not full-screen.
    return d.currentSpace && d.currentSpace->isFullscreen();
  }
  return false;
}

void BasicShellActions::switchToSpace(std::uint32_t windowNumber) {
  auto display = spaces_.displayForWindow(windowNumber);
  auto spaces = spaces_.spacesForWindow(windowNumber);
  if (!display || !spaces || spaces->empty()) {
    log_.log("GP spaces:", "cannot switch to the Space of window " + std::to_string(windowNumber));
    return;
  }
  // A window can be on several Spaces; the first one listed is chosen.
  if (auto done = spaces_.setCurrentSpace(*display, spaces->front()); !done)
    log_.log("GP spaces:", "switch failed: " + done.error().message);
}

}  // namespace gp
