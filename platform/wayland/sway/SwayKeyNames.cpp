#include "platform/wayland/sway/SwayKeyNames.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/system/HotKeys.h"

namespace gp::sway {

namespace {
constexpr std::pair<std::uint32_t, const char*> kNames[] = {
    {KEY_A, "a"}, {KEY_B, "b"}, {KEY_C, "c"}, {KEY_D, "d"}, {KEY_E, "e"}, {KEY_F, "f"}, {KEY_G, "g"},
    {KEY_H, "h"}, {KEY_I, "i"}, {KEY_J, "j"}, {KEY_K, "k"}, {KEY_L, "l"}, {KEY_M, "m"}, {KEY_N, "n"},
    {KEY_O, "o"}, {KEY_P, "p"}, {KEY_Q, "q"}, {KEY_R, "r"}, {KEY_S, "s"}, {KEY_T, "t"}, {KEY_U, "u"},
    {KEY_V, "v"}, {KEY_W, "w"}, {KEY_X, "x"}, {KEY_Y, "y"}, {KEY_Z, "z"}, {KEY_0, "0"}, {KEY_1, "1"},
    {KEY_2, "2"}, {KEY_3, "3"}, {KEY_4, "4"}, {KEY_5, "5"}, {KEY_6, "6"}, {KEY_7, "7"}, {KEY_8, "8"},
    {KEY_9, "9"}, {KEY_F1, "F1"}, {KEY_F2, "F2"}, {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"},
    {KEY_F6, "F6"}, {KEY_F7, "F7"}, {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"}, {KEY_F11, "F11"},
    {KEY_F12, "F12"}, {KEY_F13, "F13"}, {KEY_F14, "F14"}, {KEY_F15, "F15"}, {KEY_F16, "F16"},
    {KEY_F17, "F17"}, {KEY_F18, "F18"}, {KEY_F19, "F19"}, {KEY_F20, "F20"}, {KEY_SPACE, "space"},
    {KEY_ENTER, "Return"}, {KEY_TAB, "Tab"}, {KEY_ESC, "Escape"}, {KEY_BACKSPACE, "BackSpace"},
    {KEY_DELETE, "Delete"}, {KEY_INSERT, "Insert"}, {KEY_HOME, "Home"}, {KEY_END, "End"},
    {KEY_PAGEUP, "Prior"}, {KEY_PAGEDOWN, "Next"}, {KEY_LEFT, "Left"}, {KEY_RIGHT, "Right"},
    {KEY_UP, "Up"}, {KEY_DOWN, "Down"}, {KEY_MINUS, "minus"}, {KEY_EQUAL, "equal"},
    {KEY_LEFTBRACE, "bracketleft"}, {KEY_RIGHTBRACE, "bracketright"}, {KEY_BACKSLASH, "backslash"},
    {KEY_SEMICOLON, "semicolon"}, {KEY_APOSTROPHE, "apostrophe"}, {KEY_GRAVE, "grave"},
    {KEY_COMMA, "comma"}, {KEY_DOT, "period"}, {KEY_SLASH, "slash"}, {KEY_KP0, "KP_0"}, {KEY_KP1, "KP_1"},
    {KEY_KP2, "KP_2"}, {KEY_KP3, "KP_3"}, {KEY_KP4, "KP_4"}, {KEY_KP5, "KP_5"}, {KEY_KP6, "KP_6"},
    {KEY_KP7, "KP_7"}, {KEY_KP8, "KP_8"}, {KEY_KP9, "KP_9"}, {KEY_KPENTER, "KP_Enter"},
    {KEY_KPPLUS, "KP_Add"}, {KEY_KPMINUS, "KP_Subtract"}, {KEY_KPASTERISK, "KP_Multiply"},
    {KEY_KPSLASH, "KP_Divide"}, {KEY_KPDOT, "KP_Decimal"},
};

// sway's modifier names in the order combinations are written.
constexpr std::pair<HotKeyModifier, const char*> kModifiers[] = {
    {HotKeyCommand, "Mod4"}, {HotKeyControl, "Ctrl"}, {HotKeyOption, "Mod1"}, {HotKeyShift, "Shift"}};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The canonical (lower-case) name of a modifier, or none for a key.
std::optional<std::string> modifierName(const std::string& part) {
  static const std::map<std::string, std::string> aliases = {
      {"mod4", "mod4"}, {"super", "mod4"}, {"ctrl", "ctrl"},   {"control", "ctrl"}, {"mod1", "mod1"},
      {"alt", "mod1"},  {"shift", "shift"}, {"mod2", "mod2"},  {"mod3", "mod3"},    {"mod5", "mod5"},
      {"lock", "lock"}};
  auto it = aliases.find(part);
  if (it == aliases.end()) return std::nullopt;
  return it->second;
}
}  // namespace

std::optional<std::string> keyNameForKernelCode(std::uint32_t code) {
  for (auto [kernel, name] : kNames)
    if (kernel == code) return std::string(name);
  return std::nullopt;
}

std::string combination(std::uint32_t modifiers, const std::string& key) {
  std::string out;
  for (auto [bit, name] : kModifiers)
    if (modifiers & bit) out += std::string(name) + "+";
  return out + key;
}

std::string normalizedCombination(std::string_view text) {
  static const std::vector<std::string> order = {"mod4", "ctrl", "mod1", "shift", "mod2", "mod3", "mod5", "lock"};
  std::set<std::string> modifiers;
  std::string key;
  std::string all = lower(text);
  std::stringstream parts(all);
  for (std::string part; std::getline(parts, part, '+');) {
    if (auto m = modifierName(part)) {
      modifiers.insert(*m);
    } else {
      key = part;
    }
  }
  std::string out;
  for (const std::string& m : order)
    if (modifiers.contains(m)) out += m + "+";
  return out + key;
}

std::set<std::string> boundCombinations(std::string_view config) {
  std::map<std::string, std::string> variables;
  std::set<std::string> out;
  std::stringstream lines{std::string(config)};
  for (std::string line; std::getline(lines, line);) {
    std::stringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "set") {
      std::string name, value;
      words >> name >> value;
      if (!name.empty() && name[0] == '$') variables[name] = value;
      continue;
    }
    if (verb != "bindsym") continue;
    std::string combo;
    while (words >> combo && combo.rfind("--", 0) == 0) {
    }
    // Variables, longest name first so "$mod" does not eat "$modifier".
    std::vector<std::pair<std::string, std::string>> byLength(variables.begin(), variables.end());
    std::sort(byLength.begin(), byLength.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : byLength) {
      for (size_t at = combo.find(name); at != std::string::npos; at = combo.find(name, at + value.size()))
        combo.replace(at, name.size(), value);
    }
    if (!combo.empty()) out.insert(normalizedCombination(combo));
  }
  return out;
}

}  // namespace gp::sway
