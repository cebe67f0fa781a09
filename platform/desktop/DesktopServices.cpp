/*
 * Assembles the desktop services around a single simulated desktop. Apart from the key names,
 * which are built from nothing, every service receives a pointer to that same desktop, so all of
 * them act on one shared state. Some are also given the main loop.
 */
#include "platform/desktop/DesktopServices.h"

#include "platform/desktop/SimulatedAccessibility.h"
#include "platform/desktop/SimulatedBeeper.h"
#include "platform/desktop/SimulatedHotKeys.h"
#include "platform/desktop/SimulatedIdleTime.h"
#include "platform/desktop/SimulatedScreens.h"
#include "platform/desktop/SimulatedScriptRunner.h"
#include "platform/desktop/SimulatedSounds.h"
#include "platform/desktop/SimulatedSpaces.h"
#include "platform/desktop/SimulatedWindowList.h"
#include "platform/desktop/SimulatedWorkspace.h"

namespace gp {

DesktopServices makeSimulatedServices(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop) {
  DesktopServices s;
  s.workspace = std::make_shared<SimulatedWorkspace>(desktop, loop);
  s.accessibility = std::make_shared<SimulatedAccessibility>(desktop, loop);
  s.windowList = std::make_shared<SimulatedWindowList>(desktop, loop);
  s.spaces = std::make_shared<SimulatedSpaces>(desktop);
  s.idleTime = std::make_shared<SimulatedIdleTime>(desktop);
  s.hotKeys = std::make_shared<SimulatedHotKeys>(desktop, loop);
  s.scriptRunner = std::make_shared<SimulatedScriptRunner>(desktop);
  s.sounds = std::make_shared<SimulatedSounds>(desktop);
  s.beeper = std::make_shared<SimulatedBeeper>(desktop);
  s.keyNames = std::make_shared<UsLayoutKeyNames>();
  // The caller's pointer is moved only here, at its last use; a service built after this with the
  // same variable would receive a null desktop.
  s.screens = std::make_shared<SimulatedScreens>(std::move(desktop));
  return s;
}

}  // namespace gp
