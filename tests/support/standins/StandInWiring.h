#pragma once
// The headless stand-ins for the floors above the core, for tests and
// benchmarks that build an AppController without a shell, ring or attention
// floor: each factory the wiring leaves empty is filled with its stand-in.
#include "app/core/AppController.h"

namespace gp {

class AppSettings;
class QueueFactory;

// The settings and queues must outlive the controller.
void wireStandIns(AppController::Wiring& wiring, const AppSettings& settings, QueueFactory& queues);

}  // namespace gp
