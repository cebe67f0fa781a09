#pragma once
// Every desktop service over one simulated desktop, for tests and tools.
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/DesktopServices.h"

namespace gp {

// Notifications, observers and hot-key presses are delivered on `loop`,
// which must outlive the services.
DesktopServices makeSimulatedServices(std::shared_ptr<SimulatedDesktop> desktop, MainLoop& loop);

}  // namespace gp
