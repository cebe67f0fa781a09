#pragma once
// The section the next Settings tab to come into view opens at. It outlives
// the panes: picking a theme rebuilds the windows, and the new pane opens
// where the old one asked. Whoever makes the panes owns one (the program
// one for all its windows, a test its own). Main thread only.
#include <optional>

namespace gp {

struct SettingsDeepLink {
  std::optional<int> section;

  // The pending section, cleared.
  std::optional<int> take() {
    auto s = section;
    section.reset();
    return s;
  }
};

}  // namespace gp
