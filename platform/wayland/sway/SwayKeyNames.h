#pragma once
// Key combinations as sway's bindsym writes them ("Mod4+Ctrl+g"): the key by
// its name on the US layout, which sway's default keymap uses, and the
// modifiers by sway's names. Also the combinations a sway configuration
// binds, so that one of ours the user has taken is refused as a grab is on X.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace gp::sway {

// "Mod4+Ctrl+Mod1+Shift+<key>", modifiers from HotKeyModifier bits.
std::string combination(std::uint32_t modifiers, const std::string& key);
// A combination in one spelling: modifier aliases (Control, Alt, Super)
// resolved, modifiers in one order, all lower case.
std::string normalizedCombination(std::string_view combination);
// Every bindsym combination of a configuration's text (sway's get_config),
// with its `set $name value` variables put in, normalized.
std::set<std::string> boundCombinations(std::string_view config);

}  // namespace gp::sway
