#pragma once
// Names of the accessibility bus's protocol as the app speaks it: the bus
// names, object paths and interfaces, the state bits it reads and the
// events it listens to.
#include <cstdint>

namespace gp::atspi {

// On the session bus: where the accessibility bus is and whether it is on.
inline constexpr const char* kBusName = "org.a11y.Bus";
inline constexpr const char* kBusPath = "/org/a11y/bus";
inline constexpr const char* kBusInterface = "org.a11y.Bus";
inline constexpr const char* kStatusInterface = "org.a11y.Status";
inline constexpr const char* kEnabledProperty = "IsEnabled";

// On the accessibility bus.
inline constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
inline constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
inline constexpr const char* kRegistryInterface = "org.a11y.atspi.Registry";
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";
inline constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
inline constexpr const char* kComponent = "org.a11y.atspi.Component";
inline constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
inline constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";

// Component coordinates relative to the whole screen.
inline constexpr std::uint32_t kScreenCoordinates = 0;

// State bits (bit n of the 64-bit state set).
enum class State : int {
  Active = 1,
  Enabled = 8,
  Focused = 12,
  Iconified = 15,
  Showing = 25,
  Visible = 30,
};
constexpr bool hasState(std::uint64_t states, State s) {
  return (states >> static_cast<int>(s)) & 1u;
}

}  // namespace gp::atspi
