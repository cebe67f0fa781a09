#pragma once
// Our hot-key codes (a key's place on the keyboard) as the desktops' own
// shortcut settings name keys: the X keysym name of what the key types on a
// US layout ("b", "space", "F5", as GNOME's accelerators and sway's bindings
// write them) and Qt's key number (as KDE's global shortcuts store them).
// Modifiers: command is Super (Meta on KDE), option is Alt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp::wayland {

struct KeyName {
  std::string_view keysym;
  int qtKey = 0;
};

// None for a key no shortcut can name.
std::optional<KeyName> keyNameFor(std::uint32_t keyCode);

// "<Control><Alt>b"; none for a key without a name.
std::optional<std::string> gnomeAccelerator(std::uint32_t keyCode, std::uint32_t modifiers);
// Qt's key number with its modifier bits (Ctrl+Alt+B); none for a key without one.
std::optional<int> qtKeyCombination(std::uint32_t keyCode, std::uint32_t modifiers);

}  // namespace gp::wayland
