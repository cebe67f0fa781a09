/*
 * Wires the jumping parts together: the controller is built over the ring, the walk, home tracking
 * and idle jump over what precedes them.
 */
#include "app/attention/JumpFloor.h"

#include "app/attention/JumpRing.h"

namespace gp {

// The member order in the class is the build order, and later parts take earlier ones by
// reference. The parameter ring is already moved from, hence *ring_.
JumpFloor::JumpFloor(const JumpServices& services, const AttentionLinks& links, std::shared_ptr<JumpRing> ring)
    : ring_(std::move(ring)),
      jumps_(std::make_shared<JumpController>(services, links, *ring_)),
      origins_({services.workspace, services.accessibility, services.windows, links.sessions, links.dataDir,
                services.ownDesktopId}),
      cycle_({links.sessions, services.settings, services.workspace, services.accessibility, links.shell, *jumps_,
              origins_, services.log}),
      home_({links.sessions, services.workspace, origins_, links.dataDir, services.ownDesktopId}),
      idle_({services.settings, services.idle, services.environment, services.log, links.shell, *jumps_, cycle_,
             home_, origins_, services.wall}) {}

JumpFloor::~JumpFloor() = default;

}  // namespace gp
