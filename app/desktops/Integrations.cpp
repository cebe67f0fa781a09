/*
 * Maps names to start functions and walks the given names in order, returning the first
 * integration that starts and collecting one refusal line for each name that fails. Names are
 * looked up in the table passed in, so a program can bring its own, while the last resort calls
 * the headless start directly and needs no entry in that table.
 */
#include "app/desktops/Integrations.h"

#include "app/desktops/IntegrationChoice.h"

namespace gp {

namespace {
constexpr IntegrationEntry kIntegrations[] = {
    {"x11", &startX11Integration},     {"sway", &startSwayIntegration},         {"kde", &startKdeIntegration},
    {"gnome", &startGnomeIntegration}, {"headless", &startHeadlessIntegration},
};
}  // namespace

std::span<const IntegrationEntry> desktopIntegrations() { return kIntegrations; }

DesktopChoice appDesktops() { return {desktopIntegrations(), &integrationCandidates}; }

std::unique_ptr<DesktopIntegration> startDesktopIntegration(IntegrationContext& context,
                                                            std::span<const IntegrationEntry> integrations,
                                                            const std::vector<std::string>& names,
                                                            std::vector<std::string>& refusals) {
  for (const std::string& name : names) {
    const IntegrationEntry* entry = nullptr;
    for (const IntegrationEntry& e : integrations)
      if (name == e.name) entry = &e;
    if (!entry) {
      refusals.push_back(name + ": no such desktop integration");
      continue;
    }
    auto started = entry->start(context);
    if (started) return std::move(*started);
    refusals.push_back(name + ": " + started.error().message);
  }
  // Reached when the list is empty or every name was refused; the result is used unchecked, which
  // relies on the headless start never returning an error.
  auto headless = startHeadlessIntegration(context);
  return std::move(*headless);
}

}  // namespace gp
