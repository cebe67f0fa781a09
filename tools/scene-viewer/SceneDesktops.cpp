/*
 * Builds a desktop integration on a simulated Linux desktop and puts it at the head of the app's
 * start table. sceneViewerDesktops pairs that table with sceneViewerCandidates, which picks the
 * names to try from two environment variables. The name "simulated" leads to
 * startSimulatedIntegration, which starts the desktop from the environment and hands it to the
 * integration's constructor. The integration owns its window server, application and services but
 * only points at the context's loop and media clock, so those must outlive it.
 */
#include "tools/scene-viewer/SceneDesktops.h"

#include <unistd.h>

#include <vector>

#include "app/core/AppServices.h"
#include "app/core/HeadlessAlerts.h"
#include "app/desktops/IntegrationChoice.h"
#include "app/desktops/IntegrationContext.h"
#include "app/focusring/PanelRingDisplay.h"
#include "platform/simulated/DesktopWindowServer.h"
#include "platform/simulated/LinuxDesktop.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Application.h"

namespace gp {
namespace {

class SimulatedIntegration final : public DesktopIntegration {
 public:
  SimulatedIntegration(IntegrationContext& context, LinuxDesktop desktop)
      : server_(desktop.desktop, ::getpid(), "Glimmerpod", kAppId),
        application_(ApplicationServices{&context.loop, &context.mediaClock, &server_}),
        services_(makeSimulatedServices(desktop.desktop, context.loop)) {
    // A problem with the scene does not stop the start: it becomes a note, and the integration
    // runs on the desktop it was given.
    if (desktop.problem) notes_.push_back("scene: " + *desktop.problem);
  }

  const char* name() const override { return "simulated"; }
  Application& application() override { return application_; }
  const DesktopServices& services() const override { return services_; }
  const DesktopCapabilities& capabilities() const override { return capabilities_; }
  std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log) override { return std::make_shared<HeadlessAlerts>(log); }
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext& widgets, SystemLog&) override {
    return std::make_shared<PanelRingDisplay>(application_, widgets);
  }

 private:
  // Declared before application_, which is built with a pointer to it; members are destroyed in
  // reverse, so the server also outlives the application.
  DesktopWindowServer server_;
  Application application_;
  // After the application and its window server: the services go first.
  DesktopServices services_;
  const DesktopCapabilities capabilities_{.showsWindows = true, .realWindowList = false, .blindSpots = {}};
};

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startSimulatedIntegration(IntegrationContext& context) {
  // An unset variable and an empty one count the same, here and in sceneViewerCandidates.
  if (context.environment.get(kSceneVariable).value_or("").empty())
    return makeError(std::string(kSceneVariable) + " names no scene");
  return std::unique_ptr<DesktopIntegration>(
      new SimulatedIntegration(context, startLinuxDesktop(context.environment, &context.mediaClock)));
}

std::vector<std::string> sceneViewerCandidates(const Environment& environment) {
  // A desktop named explicitly wins over a scene: with both variables set, the app's own candidate
  // rules decide.
  if (environment.get(kDesktopVariable).value_or("").empty() && !environment.get(kSceneVariable).value_or("").empty())
    return {"simulated", "headless"};
  return integrationCandidates(environment);
}

DesktopChoice sceneViewerDesktops() {
  static const std::vector<IntegrationEntry> table = [] {
    std::vector<IntegrationEntry> entries{{"simulated", &startSimulatedIntegration}};
    for (const IntegrationEntry& entry : desktopIntegrations()) entries.push_back(entry);
    return entries;
  }();
  return {table, &sceneViewerCandidates};
}

}  // namespace gp
