/*
 * Builds the window server on the simulated desktop first and the application second, following
 * the members' declaration order, because the application is handed the server's address; alerts
 * go to a presenter that is given the log.
 */
#include "app/desktops/OffscreenIntegration.h"

#include <unistd.h>

#include "app/core/AppServices.h"
#include "app/core/HeadlessAlerts.h"
#include "app/desktops/IntegrationContext.h"

namespace gp {

OffscreenIntegration::OffscreenIntegration(IntegrationContext& context, std::shared_ptr<SimulatedDesktop> desktop,
                                           DesktopCapabilities capabilities)
    : server_(std::move(desktop), ::getpid(), "Glimmerpod", kAppBundleIdentifier),
      application_(ApplicationServices{&context.loop, &context.mediaClock, &server_}),
      capabilities_(std::move(capabilities)) {}

std::shared_ptr<AlertPresenter> OffscreenIntegration::makeAlerts(SystemLog& log) {
  return std::make_shared<HeadlessAlerts>(log);
}

}  // namespace gp
