/*
 * Relays the desktop's window changes to a callback on the main loop.
 */
#include "platform/simulated/SimulatedWindowList.h"

#include "platform/simulated/MainLoopRelay.h"

namespace gp {

Subscription SimulatedWindowList::watchChanges(std::function<void()> fn) const {
  return relayWindowChangesToMainLoop(*desktop_, loop_, std::move(fn));
}

}  // namespace gp
