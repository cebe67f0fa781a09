/*
 * Turns sway's input list into the key table of the layout in use. currentLayoutKeys fetches the
 * list, activeLayoutDescription picks the layout's name from it, and that name is looked up for
 * the layout to build. A failure at any step gives a null pointer.
 */
#include "platform/wayland/sway/SwayKeyboardLayout.h"

namespace gp::sway {

std::optional<std::string> activeLayoutDescription(const nlohmann::json& inputs) {
  if (!inputs.is_array()) return std::nullopt;
  for (const nlohmann::json& input : inputs) {
    if (!input.is_object() || input.value("type", std::string()) != "keyboard") continue;
    // A keyboard with no layout name, or an empty one, is passed over and the search goes on to
    // the next.
    auto name = input.find("xkb_active_layout_name");
    if (name != input.end() && name->is_string() && !name->get<std::string>().empty()) return name->get<std::string>();
  }
  return std::nullopt;
}

std::shared_ptr<const wayland::XkbLayoutKeys> currentLayoutKeys(SwayRequests& ipc) {
  auto inputs = ipc.requestJson(Message::GetInputs);
  if (!inputs) return nullptr;
  auto description = activeLayoutDescription(*inputs);
  if (!description) return nullptr;
  auto layout = wayland::layoutByDescription(*description);
  return layout ? wayland::XkbLayoutKeys::create(*layout) : nullptr;
}

}  // namespace gp::sway
