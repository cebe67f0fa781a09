#pragma once
// The two global hot keys and their combinations: `open` shows the session
// list, `nextAttention` visits the sessions that need the user.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

enum class HotKeyAction : int { open = 1, nextAttention = 2 };

inline constexpr std::array<HotKeyAction, 2> allHotKeyActions{HotKeyAction::open,
                                                              HotKeyAction::nextAttention};

struct HotKeyCombo {
  std::uint32_t keyCode = 0;
  std::uint32_t modifiers = 0;  // command 0x100, shift 0x200, option 0x800, control 0x1000

  bool operator==(const HotKeyCombo&) const = default;
};

inline int rawValue(HotKeyAction action) { return static_cast<int>(action); }
// 1 and 2 name an action; anything else none.
std::optional<HotKeyAction> hotKeyActionFromRawValue(std::int64_t raw);
// The word that names an action outside the app (`glimmerpod --hotkey
// <word>`, the desktops' shortcut lists): "show-list" and "next".
std::string_view hotKeyWord(HotKeyAction action);
std::optional<HotKeyAction> hotKeyActionFromWord(std::string_view word);
// What a desktop's shortcut settings call an action (in English: they list
// it next to other programs' shortcuts, outside the app's language setting).
std::string hotKeyDesktopTitle(HotKeyAction action);
// control, option and command with B (open) or N (nextAttention).
HotKeyCombo defaultCombo(HotKeyAction action);
// "hotkey.<raw>.keyCode" and "hotkey.<raw>.modifiers".
std::string keyCodeDefaultsKey(HotKeyAction action);
std::string modifiersDefaultsKey(HotKeyAction action);

}  // namespace gp
