#pragma once
// How a hot-key combination reads on screen: the modifier symbols in the
// order control, option, shift, command, then the key's name ("⌃⌥⌘B",
// "⇧⌘Space", "⌃Key105" for a key without a name).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/HotKeyAction.h"

namespace gp {

// The name of a key code: its character for letters, digits and
// punctuation, a symbol or word for the other keys; none for a code without
// a name.
std::optional<std::string_view> hotKeyName(std::uint32_t keyCode);
// How many key codes have a name.
std::size_t namedHotKeyCount();

std::string displayText(const HotKeyCombo& combo);

}  // namespace gp
