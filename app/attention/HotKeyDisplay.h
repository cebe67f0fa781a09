#pragma once
// How a hot-key combination reads on screen, as Linux desktops write
// shortcuts: the modifiers in the order Shift, Ctrl, Alt, Super, then the
// key's name from the keyboard layout, joined by "+" ("Ctrl+Alt+Super+B",
// "Shift+Super+Space", "Ctrl+Key105" for a key without a name).
#include <string>

#include "app/core/HotKeyAction.h"

namespace gp {

class KeyNames;

std::string displayText(const HotKeyCombo& combo, const KeyNames& keys);

}  // namespace gp
