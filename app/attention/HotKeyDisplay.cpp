#include "app/attention/HotKeyDisplay.h"

#include "platform/system/HotKeys.h"
#include "platform/system/KeyNames.h"

namespace gp {

std::string displayText(const HotKeyCombo& combo, const KeyNames& keys) {
  std::string out;
  // The stored bits keep their old meanings: command is Super, option Alt.
  if (combo.modifiers & HotKeyShift) out += "Shift+";
  if (combo.modifiers & HotKeyControl) out += "Ctrl+";
  if (combo.modifiers & HotKeyOption) out += "Alt+";
  if (combo.modifiers & HotKeyCommand) out += "Super+";
  if (auto name = keys.keyName(combo.keyCode)) {
    out += *name;
  } else {
    out += "Key" + std::to_string(combo.keyCode);
  }
  return out;
}

}  // namespace gp
