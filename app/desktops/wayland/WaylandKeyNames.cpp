/*
 * Calls the layout function afresh for every name, and gives the US name when function, layout or
 * label is missing.
 */
#include "app/desktops/wayland/WaylandKeyNames.h"

#include "platform/x11/KeysymLabel.h"

namespace gp {

std::optional<std::string> WaylandKeyNames::keyName(std::uint32_t keyCode) const {
  if (auto layout = layout_ ? layout_() : nullptr)
    if (auto name = x11::keysymLabel(layout->keysym(keyCode))) return name;
  return usLayoutKeyNames().keyName(keyCode);
}

}  // namespace gp
