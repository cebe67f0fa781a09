// Turning a parsed scene into a desktop.
#include <algorithm>

#include "platform/simulated/SceneLoader.h"

namespace gp::sim {

// Fills a new desktop from the scene, or returns an error naming the field and index at fault.
// Applications must be in before the window order and the front application are checked, as both
// refer to what they bring.
Expected<std::shared_ptr<SimulatedDesktop>> buildDesktop(const Scene& scene,
                                                         const MediaClock* clock) {
  auto desktop = std::make_shared<SimulatedDesktop>(clock);
  // Without displays in the scene, the desktop keeps the ones it was constructed with.
  if (!scene.displays.empty()) {
    auto ok = desktop->setDisplays(scene.displays);
    if (!ok) return makeError("displays: " + ok.error().message);
  }
  desktop->setSpacesAvailable(scene.spacesAvailable);
  desktop->setTrusted(scene.trusted);

  // Each application's windows arrive in front of the earlier ones; the
  // scene lists front to back with the first application first, so the
  // order is put right once all are in.
  std::vector<std::uint32_t> listed;
  for (std::size_t i = 0; i < scene.applications.size(); ++i) {
    const auto& desc = scene.applications[i];
    auto pid = desktop->addApplication(desc);
    if (!pid) return makeError("applications[" + std::to_string(i) + "]: " + pid.error().message);
    // The newest application's windows are the first ones in the order. If A has windows 1 and 2
    // and B has 3, the order after B is 3, 1, 2; taking one entry for B extends the list to 1, 2,
    // 3.
    auto order = desktop->windowOrder();
    listed.insert(listed.end(), order.begin(),
                  order.begin() + static_cast<std::ptrdiff_t>(desc.windows.size()));
  }
  desktop->setWindowOrder(listed);
  for (std::size_t i = 0; i < scene.windowOrder.size(); ++i) {
    if (!desktop->window(scene.windowOrder[i])) {
      return makeError("windowOrder[" + std::to_string(i) + "]: no window " +
                       std::to_string(scene.windowOrder[i]));
    }
  }
  // Applied after the default order, and only once every number is known to exist.
  desktop->setWindowOrder(scene.windowOrder);

  std::optional<pid_t> front = scene.frontmost;
  if (front && !desktop->application(*front)) {
    return makeError("frontmost: no application with pid " + std::to_string(*front));
  }
  if (!front) {
    for (const auto& w : desktop->windowList(WindowList::Option::OnScreenOnly)) {
      // Windows on other layers do not decide the front application, even when they are further
      // forward. If no window on screen is at layer 0, none is set.
      if (w.layer == 0) {
        front = w.ownerPid;
        break;
      }
    }
  }
  if (front) [[maybe_unused]]
    auto ok = desktop->setFrontmost(front);

  desktop->movePointer(scene.pointer);
  desktop->setIdleSeconds(scene.idleSeconds);
  desktop->setTakenHotKeys(scene.takenHotKeys);
  for (const auto& rule : scene.scripts) desktop->addScriptRule(rule);
  for (const auto& app : scene.installed) desktop->addInstalled(app);
  return desktop;
}

Expected<std::shared_ptr<SimulatedDesktop>> loadDesktop(const std::string& path,
                                                        const MediaClock* clock) {
  auto scene = readSceneFile(path);
  if (!scene) return scene.error();
  auto desktop = buildDesktop(*scene, clock);
  // Build errors know only the scene's fields, so the path is added here; read errors are passed
  // on as they are.
  if (!desktop) return makeError(path + ": " + desktop.error().message);
  return desktop;
}

}  // namespace gp::sim
