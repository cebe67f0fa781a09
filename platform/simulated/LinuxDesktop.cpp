/*
 * Chooses the simulated desktop to start with, falling back to an empty one so that a scene that
 * fails to load does not stop the program.
 */
#include "platform/simulated/LinuxDesktop.h"

#include "platform/simulated/SceneLoader.h"

namespace gp {

LinuxDesktop startLinuxDesktop(const Environment& environment, const MediaClock* clock) {
  auto path = environment.get(kSceneVariable);
  // Naming no scene is a normal start, so no problem is reported.
  if (!path || path->empty()) return {std::make_shared<SimulatedDesktop>(clock), std::nullopt};
  auto loaded = sim::loadDesktop(*path, clock);
  if (!loaded) {
    return {std::make_shared<SimulatedDesktop>(clock), std::string(kSceneVariable) + ": " +
                                                           loaded.error().message +
                                                           "; starting with an empty desktop"};
  }
  return {std::move(*loaded), std::nullopt};
}

}  // namespace gp
