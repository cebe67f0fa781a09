#pragma once
// The desktop integrations by name, and the start that tries names in turn
// until one starts. Adding a desktop is a folder with its start function and
// one line in the table (Integrations.cpp).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/desktops/DesktopIntegration.h"
#include "platform/foundation/Expected.h"

namespace gp {

struct IntegrationContext;

using IntegrationStart = Expected<std::unique_ptr<DesktopIntegration>> (*)(IntegrationContext& context);

struct IntegrationEntry {
  const char* name;
  IntegrationStart start;
};

std::span<const IntegrationEntry> desktopIntegrations();

// The first of `names` that starts. Each name that is unknown or does not
// start adds a line to `refusals` ("sway: SWAYSOCK is not set"); where none
// starts, the headless integration, which always does.
std::unique_ptr<DesktopIntegration> startDesktopIntegration(IntegrationContext& context,
                                                            const std::vector<std::string>& names,
                                                            std::vector<std::string>& refusals);

// One per desktop.
Expected<std::unique_ptr<DesktopIntegration>> startX11Integration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startSwayIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startKdeIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startGnomeIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startSimulatedIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startHeadlessIntegration(IntegrationContext& context);

}  // namespace gp
