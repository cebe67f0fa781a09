#pragma once
// What the integrations share whose windows live on a simulated desktop (a
// scene's, seen through pictures, or an empty one nobody sees): its window
// server, the application over it, and alerts in the log, since nobody
// could answer an alert window there.
#include <memory>

#include "app/desktops/DesktopIntegration.h"
#include "platform/desktop/SimulatedDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopWindowServer.h"

namespace gp {

struct IntegrationContext;

class OffscreenIntegration : public DesktopIntegration {
 public:
  Application& application() override { return application_; }
  const DesktopServices& services() const override { return services_; }
  const DesktopCapabilities& capabilities() const override { return capabilities_; }
  std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log) override;

 protected:
  OffscreenIntegration(IntegrationContext& context, std::shared_ptr<SimulatedDesktop> desktop,
                       DesktopCapabilities capabilities);
  // The services go before the application and its window server.
  ~OffscreenIntegration() override { services_ = {}; }

  DesktopWindowServer server_;
  Application application_;
  DesktopServices services_;
  DesktopCapabilities capabilities_;
};

}  // namespace gp
