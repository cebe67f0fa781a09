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

class Environment;
struct IntegrationContext;

using IntegrationStart = Expected<std::unique_ptr<DesktopIntegration>> (*)(IntegrationContext& context);

struct IntegrationEntry {
  const char* name;
  IntegrationStart start;
};

// The app's table: every desktop it knows.
std::span<const IntegrationEntry> desktopIntegrations();

// What a program can start: its table, and which names to try, in order,
// from the environment.
struct DesktopChoice {
  std::span<const IntegrationEntry> integrations;
  std::vector<std::string> (*candidates)(const Environment& environment);
};

// The app's: its table, chosen by integrationCandidates (IntegrationChoice.h).
DesktopChoice appDesktops();

// The first of `names` in `integrations` that starts. Each name that is
// unknown or does not start adds a line to `refusals` ("sway: SWAYSOCK is
// not set"); where none starts, the headless integration, which always does.
std::unique_ptr<DesktopIntegration> startDesktopIntegration(IntegrationContext& context,
                                                            std::span<const IntegrationEntry> integrations,
                                                            const std::vector<std::string>& names,
                                                            std::vector<std::string>& refusals);

// One per desktop.
Expected<std::unique_ptr<DesktopIntegration>> startX11Integration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startSwayIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startKdeIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startGnomeIntegration(IntegrationContext& context);
Expected<std::unique_ptr<DesktopIntegration>> startHeadlessIntegration(IntegrationContext& context);

}  // namespace gp
