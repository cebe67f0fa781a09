#pragma once
// The simulated desktop of demonstrations and end-to-end tests: loaded from
// the scene file that GLIMMERPOD_SCENE names, or empty (one 1440 x 900
// display at 2x, no applications) where the scene cannot be read.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"
#include "platform/simulated/SimulatedDesktop.h"

namespace gp {

inline constexpr const char* kSceneVariable = "GLIMMERPOD_SCENE";

struct LinuxDesktop {
  std::shared_ptr<SimulatedDesktop> desktop;
  // Why the named scene was not used (the desktop is then the empty one), for
  // the program to log.
  std::optional<std::string> problem;
};

LinuxDesktop startLinuxDesktop(const Environment& environment, const MediaClock* clock = nullptr);

}  // namespace gp
