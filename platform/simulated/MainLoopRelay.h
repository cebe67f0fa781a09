#pragma once
// Hands the simulated desktop's events to the main loop, the way the real
// services deliver notifications: each event that passes `filter` (checked
// at once, on the thread that changed the desktop) becomes one piece of work
// that calls `deliver` on the main loop, unless the subscription ended first.
// The loop must outlive the subscription.
#include <functional>

#include "platform/foundation/MainLoop.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Subscription.h"

namespace gp {

Subscription relayToMainLoop(SimulatedDesktop& desktop, MainLoop& loop,
                             std::function<bool(const SimulatedDesktop::Event&)> filter,
                             std::function<void(const SimulatedDesktop::Event&)> deliver);
// The same for the desktop's window changes (a window opened, closed, moved,
// restacked; the screens changed): `deliver` once per change.
Subscription relayWindowChangesToMainLoop(SimulatedDesktop& desktop, MainLoop& loop, std::function<void()> deliver);

}  // namespace gp
