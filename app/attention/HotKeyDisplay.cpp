#include "app/attention/HotKeyDisplay.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/system/HotKeys.h"

namespace gp {
namespace {

using Named = std::pair<std::uint32_t, std::string_view>;

// Key codes by their position on the keyboard, as stored hot keys number them.
constexpr std::array kNames = std::to_array<Named>({
    {0, "A"},   {11, "B"},  {8, "C"},   {2, "D"},   {14, "E"},  {3, "F"},   {5, "G"},
    {4, "H"},   {34, "I"},  {38, "J"},  {40, "K"},  {37, "L"},  {46, "M"},  {45, "N"},
    {31, "O"},  {35, "P"},  {12, "Q"},  {15, "R"},  {1, "S"},   {17, "T"},  {32, "U"},
    {9, "V"},   {13, "W"},  {7, "X"},   {16, "Y"},  {6, "Z"},   {29, "0"},  {18, "1"},
    {19, "2"},  {20, "3"},  {21, "4"},  {23, "5"},  {22, "6"},  {26, "7"},  {28, "8"},
    {25, "9"},  {27, "-"},  {24, "="},  {33, "["},  {30, "]"},  {42, "\\"}, {41, ";"},
    {39, "'"},  {43, ","},  {47, "."},  {44, "/"},  {50, "`"},  {36, "↩"},  {48, "⇥"},
    {49, "Space"}, {51, "⌫"}, {53, "⎋"}, {117, "⌦"}, {123, "←"}, {124, "→"}, {125, "↓"},
    {126, "↑"}, {115, "↖"}, {119, "↘"}, {116, "⇞"}, {121, "⇟"}, {122, "F1"}, {120, "F2"},
    {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"}, {98, "F7"}, {100, "F8"}, {101, "F9"},
    {109, "F10"}, {103, "F11"}, {111, "F12"},
});

}  // namespace

std::optional<std::string_view> hotKeyName(std::uint32_t keyCode) {
  auto it = std::find_if(kNames.begin(), kNames.end(),
                         [keyCode](const Named& n) { return n.first == keyCode; });
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}

std::size_t namedHotKeyCount() { return kNames.size(); }

std::string displayText(const HotKeyCombo& combo) {
  std::string out;
  if (combo.modifiers & HotKeyControl) out += "⌃";
  if (combo.modifiers & HotKeyOption) out += "⌥";
  if (combo.modifiers & HotKeyShift) out += "⇧";
  if (combo.modifiers & HotKeyCommand) out += "⌘";
  if (auto name = hotKeyName(combo.keyCode)) {
    out += *name;
  } else {
    out += "Key" + std::to_string(combo.keyCode);
  }
  return out;
}

}  // namespace gp
