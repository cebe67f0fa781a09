/*
 * Maps each action to its stored number, word, title, default combination and defaults keys; the
 * reverse lookups try each action through the forward mapping, so the two directions can't
 * disagree.
 */
#include "app/core/HotKeyAction.h"

namespace gp {
namespace {

// Control, option and command.
constexpr std::uint32_t kDefaultModifiers = 0x1000 | 0x800 | 0x100;
constexpr std::uint32_t kKeyB = 11;
constexpr std::uint32_t kKeyN = 45;

}  // namespace

std::optional<HotKeyAction> hotKeyActionFromRawValue(std::int64_t raw) {
  for (HotKeyAction action : allHotKeyActions) {
    // Compared at 64 bits, so 4294967297 isn't cut down to 1 and taken for open.
    if (rawValue(action) == raw) return action;
  }
  return std::nullopt;
}

std::string_view hotKeyWord(HotKeyAction action) {
  return action == HotKeyAction::open ? "show-list" : "next";
}

std::optional<HotKeyAction> hotKeyActionFromWord(std::string_view word) {
  for (HotKeyAction action : allHotKeyActions) {
    if (hotKeyWord(action) == word) return action;
  }
  return std::nullopt;
}

std::string hotKeyDesktopTitle(HotKeyAction action) {
  return action == HotKeyAction::open ? "Glimmerpod: show the session list"
                                      : "Glimmerpod: jump to the next session that needs you";
}

HotKeyCombo defaultCombo(HotKeyAction action) {
  // For open this gives key code 11 with modifiers 0x1900.
  return {action == HotKeyAction::open ? kKeyB : kKeyN, kDefaultModifiers};
}

std::string keyCodeDefaultsKey(HotKeyAction action) {
  // Open gives "hotkey.1.keyCode"; renumbering the enum would orphan stored combinations.
  return "hotkey." + std::to_string(rawValue(action)) + ".keyCode";
}

std::string modifiersDefaultsKey(HotKeyAction action) {
  return "hotkey." + std::to_string(rawValue(action)) + ".modifiers";
}

}  // namespace gp
