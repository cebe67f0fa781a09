#pragma once
// The keyboard layout sway types with now, from get_inputs: the first
// keyboard's active layout, as xkb describes it ("German"), made into the
// keys that layout types (XkbLayoutKeys). Without a keyboard, or for a layout
// xkb's registry does not know, none: the US layout's names are used then.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/wayland/XkbLayoutKeys.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

// The active layout's description in a get_inputs reply; none without a keyboard.
std::optional<std::string> activeLayoutDescription(const nlohmann::json& inputs);
// Asks sway.
std::shared_ptr<const wayland::XkbLayoutKeys> currentLayoutKeys(SwayRequests& ipc);

}  // namespace gp::sway
