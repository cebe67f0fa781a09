/*
 * Tests the scene variable first, then DISPLAY; an empty value counts as unset, and
 * WAYLAND_DISPLAY without DISPLAY still gives Headless.
 */
#include "app/program/DesktopChoice.h"

#include "platform/desktop/LinuxDesktop.h"

namespace gp {

DesktopChoice chooseDesktop(const Environment& environment) {
  auto scene = environment.get(kSceneVariable);
  if (scene && !scene->empty()) return {DesktopKind::Simulated, {}};
  auto display = environment.get("DISPLAY");
  if (display && !display->empty())
    return {DesktopKind::X11, *display, environment.get("WAYLAND_DISPLAY").value_or("")};
  return {DesktopKind::Headless, {}};
}

}  // namespace gp
