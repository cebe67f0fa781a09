// The simulated desktop of a scene file (GLIMMERPOD_SCENE): demonstrations
// and end-to-end tests. Its windows, applications and keys are the scene's;
// our windows are seen only through pictures and the tests, so alerts, which
// nobody could answer, go to the log.
#include <unistd.h>

#include "app/core/AppServices.h"
#include "app/core/HeadlessAlerts.h"
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/focusring/PanelRingDisplay.h"
#include "platform/desktop/LinuxDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopWindowServer.h"

namespace gp {
namespace {

class SimulatedIntegration final : public DesktopIntegration {
 public:
  SimulatedIntegration(IntegrationContext& context, LinuxDesktop desktop)
      : server_(desktop.desktop, ::getpid(), "Glimmerpod", kAppBundleIdentifier),
        application_(ApplicationServices{&context.loop, &context.mediaClock, &server_}),
        services_(makeSimulatedServices(desktop.desktop, context.loop)) {
    if (desktop.problem) notes_.push_back("scene: " + *desktop.problem);
  }
  // The services go before the application and its window server.
  ~SimulatedIntegration() override { services_ = {}; }

  const char* name() const override { return "simulated"; }
  Application& application() override { return application_; }
  const DesktopServices& services() const override { return services_; }
  const DesktopCapabilities& capabilities() const override { return capabilities_; }
  std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log) override { return std::make_shared<HeadlessAlerts>(log); }
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext& widgets, SystemLog&) override {
    return std::make_shared<PanelRingDisplay>(application_, widgets);
  }

 private:
  DesktopWindowServer server_;
  Application application_;
  DesktopServices services_;
  DesktopCapabilities capabilities_{.showsWindows = true, .realWindowList = false, .blindSpots = {}};
};

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startSimulatedIntegration(IntegrationContext& context) {
  if (context.environment.get(kSceneVariable).value_or("").empty())
    return makeError(std::string(kSceneVariable) + " names no scene");
  return std::unique_ptr<DesktopIntegration>(
      new SimulatedIntegration(context, startLinuxDesktop(context.environment, &context.mediaClock)));
}

}  // namespace gp
