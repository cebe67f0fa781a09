#pragma once
// The app's desktops with the simulated desktop of a scene file added to
// its start table: what the scene viewer starts. The simulated desktop is
// tried first when GLIMMERPOD_SCENE names a scene and GLIMMERPOD_DESKTOP
// names no desktop; `GLIMMERPOD_DESKTOP=simulated` asks for it by name.
#include <memory>
#include <string>
#include <vector>

#include "app/desktops/Integrations.h"

namespace gp {

DesktopChoice sceneViewerDesktops();

// The names to try: "simulated" and headless for a scene, else the app's.
std::vector<std::string> sceneViewerCandidates(const Environment& environment);

// The scene's windows, applications and keys; our windows are seen only
// through pictures and the tests, so alerts, which nobody could answer,
// go to the log. Refuses when GLIMMERPOD_SCENE names no scene.
Expected<std::unique_ptr<DesktopIntegration>> startSimulatedIntegration(IntegrationContext& context);

}  // namespace gp
