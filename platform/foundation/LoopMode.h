#pragma once
// The modes a main loop runs in. A timer or source registered for a set of
// modes only fires while the loop runs in one of them; posted work runs in all.
#include <string_view>

namespace gp {

enum class LoopMode : unsigned {
  Default = 1u << 0,   // the ordinary loop
  Tracking = 1u << 1,  // while a control follows the pointer
  Modal = 1u << 2,     // inside a modal alert or panel
  Common = Default | Tracking | Modal,
};

constexpr LoopMode operator|(LoopMode a, LoopMode b) {
  return static_cast<LoopMode>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// True when a registration for `set` fires while the loop runs in `mode`.
constexpr bool runsIn(LoopMode set, LoopMode mode) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(mode)) != 0;
}

constexpr std::string_view loopModeName(LoopMode m) {
  switch (m) {
    case LoopMode::Default: return "default";
    case LoopMode::Tracking: return "tracking";
    case LoopMode::Modal: return "modal";
    case LoopMode::Common: return "common";
  }
  return "mixed";
}

}  // namespace gp
