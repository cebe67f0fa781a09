/*
 * Moves a display to a window's Space, or raises a window, by asking the desktop services step by
 * step and stopping at the first failure. Only a service that does not exist is logged.
 */
#include "app/attention/SpaceSwitcher.h"

#include <cerrno>

#include "platform/foundation/SystemLog.h"
#include "platform/system/Spaces.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

// ENOSYS marks a call the desktop does not offer at all; other errors concern the one window and
// stay silent.
bool unavailable(const Error& error) { return error.code == ENOSYS; }

}  // namespace

void SpaceSwitcher::switchToSpace(std::uint32_t wid) {
  auto display = spaces_.displayForWindow(wid);
  if (!display) {
    if (unavailable(display.error())) logNoWorkspaces(display.error());
    return;
  }
  auto spaces = spaces_.spacesForWindow(wid);
  if (!spaces) {
    if (unavailable(spaces.error())) logNoWorkspaces(spaces.error());
    return;
  }
  // A successful answer can still be empty, and front() on an empty list would be undefined.
  if (spaces->empty()) return;
  if (auto set = spaces_.setCurrentSpace(*display, spaces->front()); !set && unavailable(set.error()))
    logNoWorkspaces(set.error());
}

void SpaceSwitcher::logNoWorkspaces(const Error& error) {
  log_.log("GP space:", "this desktop cannot switch workspaces (" + error.message + ")");
}

void SpaceSwitcher::focusWindow(pid_t pid, std::uint32_t wid) {
  // The process must still run; otherwise there is nothing to bring forward.
  if (!workspace_.application(pid)) return;
  auto raised = workspace_.raiseWindow(wid);
  if (!raised && unavailable(raised.error())) 
    log_.log("GP slps:", "this desktop cannot raise another application's window (" + raised.error().message + ")");
}

}  // namespace gp
