/*
 * Builds a full set of services around one shared desktop, so what one service changes there,
 * another can observe. The workspace, accessibility, window list and hot-key services also take
 * the main loop, on which they deliver their callbacks. Key names depend on neither.
 */
#include "platform/simulated/SimulatedServices.h"

#include "platform/simulated/SimulatedAccessibility.h"
#include "platform/simulated/SimulatedBeeper.h"
#include "platform/simulated/SimulatedHotKeys.h"
#include "platform/simulated/SimulatedIdleTime.h"
#include "platform/simulated/SimulatedScreens.h"
#include "platform/simulated/SimulatedScriptRunner.h"
#include "platform/simulated/SimulatedSounds.h"
#include "platform/simulated/SimulatedSpaces.h"
#include "platform/simulated/SimulatedWindowList.h"
#include "platform/simulated/SimulatedWorkspace.h"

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
  // This must stay the last use of desktop, because the move leaves the pointer empty for anything
  // after it.
  s.screens = std::make_shared<SimulatedScreens>(std::move(desktop));
  return s;
}

}  // namespace gp
