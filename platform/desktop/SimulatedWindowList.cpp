/*
 * Window change notices reach the handler through the relay to the main loop.
 */
#include "platform/desktop/SimulatedWindowList.h"

#include "platform/desktop/MainLoopRelay.h"

namespace gp {

Subscription SimulatedWindowList::watchChanges(std::function<void()> fn) const {
  return relayWindowChangesToMainLoop(*desktop_, loop_, std::move(fn));
}

}  // namespace gp
