/*
 * Writes key combinations for sway and reduces them to one spelling in which they can be compared
 * as strings. boundCombinations goes through a configuration line by line, gathering variables as
 * it meets them, and passes each bindsym combination through normalizedCombination. The result of
 * combination keeps its capitals, so it has to be normalized too before it is looked up in that
 * set.
 */
#include "platform/wayland/sway/SwayKeyNames.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/system/HotKeys.h"

namespace gp::sway {

namespace {
// sway's modifier names in the order combinations are written.
constexpr std::pair<HotKeyModifier, const char*> kModifiers[] = {
    {HotKeyCommand, "Mod4"}, {HotKeyControl, "Ctrl"}, {HotKeyOption, "Mod1"}, {HotKeyShift, "Shift"}};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for non-ASCII bytes.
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

std::string combination(std::uint32_t modifiers, const std::string& key) {
  std::string out;
  for (auto [bit, name] : kModifiers)
    if (modifiers & bit) out += std::string(name) + "+";
  return out + key;
}

std::string normalizedCombination(std::string_view text) {
  static const std::vector<std::string> order = {"mod4", "ctrl", "mod1", "shift", "mod2", "mod3", "mod5", "lock"};
  // A set, so aliases of one modifier collapse: "Super+Mod4+G" becomes "mod4+g".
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
  // Built from the fixed order and not from the set's alphabetical one: "Shift+Control+g" and
  // "Ctrl+Shift+G" both end as "ctrl+shift+g".
  std::string out;
  for (const std::string& m : order)
    if (modifiers.contains(m)) out += m + "+";
  return out + key;
}

std::set<std::string> boundCombinations(std::string_view config) {
  // Holds what the lines so far have set; a later set of the same name changes only the bindings
  // after it.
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
    // Options such as --release stand before the combination and are passed over.
    while (words >> combo && combo.rfind("--", 0) == 0) {
    }
    // Variables, longest name first so "$mod" does not eat "$modifier".
    std::vector<std::pair<std::string, std::string>> byLength(variables.begin(), variables.end());
    std::sort(byLength.begin(), byLength.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : byLength) {
      // The search goes on behind the inserted value, so a value that contains its own variable's
      // name cannot loop forever. With $mod as Mod4, "$mod+Shift+q" becomes "Mod4+Shift+q".
      for (size_t at = combo.find(name); at != std::string::npos; at = combo.find(name, at + value.size()))
        combo.replace(at, name.size(), value);
    }
    if (!combo.empty()) out.insert(normalizedCombination(combo));
  }
  return out;
}

}  // namespace gp::sway
