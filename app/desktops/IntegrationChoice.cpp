/*
 * Turns the environment into an ordered list of names: a non-empty override replaces the display
 * checks entirely, and the list always ends with headless.
 */
#include "app/desktops/IntegrationChoice.h"

namespace gp {

namespace {
bool isSet(const Environment& environment, const char* name) { return !environment.get(name).value_or("").empty(); }
}  // namespace

std::vector<std::string> integrationCandidates(const Environment& environment) {
  std::vector<std::string> names;
  if (auto chosen = environment.get(kDesktopVariable); chosen && !chosen->empty()) {
    std::string name;
    // The appended separator flushes the last name, so "sway; x11" gives sway and x11, and
    // headless is added below.
    for (char c : *chosen + ";") {
      if (c == ';' || c == ',') {
        if (!name.empty()) names.push_back(name);
        name.clear();
      } else if (c != ' ') {
        name += c;
      }
    }
  } else if (isSet(environment, "DISPLAY")) {
    if (isSet(environment, "WAYLAND_DISPLAY")) names = {"sway", "kde", "gnome"};
    names.push_back("x11");
  }
  if (names.empty() || names.back() != "headless") names.push_back("headless");
  return names;
}

}  // namespace gp
