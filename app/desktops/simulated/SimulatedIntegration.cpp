// The simulated desktop of a scene file (GLIMMERPOD_SCENE): demonstrations
// and end-to-end tests. Its windows, applications and keys are the scene's;
// our windows are seen only through pictures and the tests, so alerts, which
// nobody could answer, go to the log.
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/OffscreenIntegration.h"
#include "app/focusring/PanelRingDisplay.h"
#include "platform/desktop/LinuxDesktop.h"

namespace gp {
namespace {

class SimulatedIntegration final : public OffscreenIntegration {
 public:
  SimulatedIntegration(IntegrationContext& context, LinuxDesktop desktop)
      : OffscreenIntegration(context, desktop.desktop,
                             {.showsWindows = true, .realWindowList = false, .blindSpots = {}}) {
    services_ = makeSimulatedServices(desktop.desktop, context.loop);
    if (desktop.problem) notes_.push_back("scene: " + *desktop.problem);
  }

  const char* name() const override { return "simulated"; }
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext& widgets, SystemLog&) override {
    return std::make_shared<PanelRingDisplay>(application_, widgets);
  }
};

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startSimulatedIntegration(IntegrationContext& context) {
  if (context.environment.get(kSceneVariable).value_or("").empty())
    return makeError(std::string(kSceneVariable) + " names no scene");
  return std::unique_ptr<DesktopIntegration>(
      new SimulatedIntegration(context, startLinuxDesktop(context.environment, &context.mediaClock)));
}

}  // namespace gp
