#pragma once
// How a key symbol reads in a shortcut on a Linux desktop: a printable
// character upper-cased ("b" → "B", "ä" → "Ä"), the space and backslash
// spelt out ("Space", "Backslash"), a keypad key with "KP " before its
// character, and any other key its symbol name with the underscores made
// spaces ("Page_Up" → "Page Up", "F5"). Pure; for whatever knows a layout's symbols
// (the X display's keyboard, or a layout a Wayland compositor names).
#include <cstdint>
#include <optional>
#include <string>

namespace gp::x11 {

// None for the empty symbol.
std::optional<std::string> keysymLabel(uint32_t keysym);

}  // namespace gp::x11
