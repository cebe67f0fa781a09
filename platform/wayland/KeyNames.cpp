/*
 * Translates the program's key codes and modifier bits into two spellings: GNOME's accelerator
 * text and Qt's single integer. One constant table holds both names of each key, and keyNameFor
 * looks a code up in it. The two converters start from that lookup, then add the modifiers, as
 * text prefixes or as bits. A code missing from the table gives no result in either form, whatever
 * the modifiers. Nothing here keeps state.
 */
#include "platform/wayland/KeyNames.h"

#include <utility>

#include "platform/system/HotKeys.h"

namespace gp::wayland {
namespace {

// Qt's key numbers past the Latin-1 ones.
constexpr int kQtSpecial = 0x01000000;
// The function keys follow one another, so F5 is kQtF1 + 4, or 0x01000034.
constexpr int kQtF1 = kQtSpecial + 0x30;
// A flag bit, not a key number: it is combined with the key so that keypad 5 (0x20000035) differs
// from the 5 of the top row (0x35).
constexpr int kQtKeypad = 0x20000000;

// Codes are written partly in hex and partly in decimal, so compare values when adding a key: 49
// is 0x31. Letters pair a lowercase keysym with the uppercase character, which is Qt's number for
// the key.
constexpr std::pair<std::uint32_t, KeyName> kKeys[] = {
    {0x00, {"a", 'A'}}, {0x0B, {"b", 'B'}}, {0x08, {"c", 'C'}}, {0x02, {"d", 'D'}}, {0x0E, {"e", 'E'}},
    {0x03, {"f", 'F'}}, {0x05, {"g", 'G'}}, {0x04, {"h", 'H'}}, {0x22, {"i", 'I'}}, {0x26, {"j", 'J'}},
    {0x28, {"k", 'K'}}, {0x25, {"l", 'L'}}, {0x2E, {"m", 'M'}}, {0x2D, {"n", 'N'}}, {0x1F, {"o", 'O'}},
    {0x23, {"p", 'P'}}, {0x0C, {"q", 'Q'}}, {0x0F, {"r", 'R'}}, {0x01, {"s", 'S'}}, {0x11, {"t", 'T'}},
    {0x20, {"u", 'U'}}, {0x09, {"v", 'V'}}, {0x0D, {"w", 'W'}}, {0x07, {"x", 'X'}}, {0x10, {"y", 'Y'}},
    {0x06, {"z", 'Z'}},
    {0x1D, {"0", '0'}}, {0x12, {"1", '1'}}, {0x13, {"2", '2'}}, {0x14, {"3", '3'}}, {0x15, {"4", '4'}},
    {0x17, {"5", '5'}}, {0x16, {"6", '6'}}, {0x1A, {"7", '7'}}, {0x1C, {"8", '8'}}, {0x19, {"9", '9'}},
    {0x1B, {"minus", '-'}}, {0x18, {"equal", '='}}, {0x21, {"bracketleft", '['}},
    {0x1E, {"bracketright", ']'}}, {0x2A, {"backslash", '\\'}}, {0x29, {"semicolon", ';'}},
    {0x27, {"apostrophe", '\''}}, {0x32, {"grave", '`'}}, {0x2B, {"comma", ','}}, {0x2F, {"period", '.'}},
    {0x2C, {"slash", '/'}}, {49, {"space", ' '}},
    {36, {"Return", kQtSpecial + 0x04}}, {48, {"Tab", kQtSpecial + 0x01}}, {53, {"Escape", kQtSpecial}},
    {51, {"BackSpace", kQtSpecial + 0x03}}, {0x72, {"Insert", kQtSpecial + 0x06}},
    {117, {"Delete", kQtSpecial + 0x07}}, {0x73, {"Home", kQtSpecial + 0x10}}, {0x77, {"End", kQtSpecial + 0x11}},
    {123, {"Left", kQtSpecial + 0x12}}, {126, {"Up", kQtSpecial + 0x13}}, {124, {"Right", kQtSpecial + 0x14}},
    {125, {"Down", kQtSpecial + 0x15}}, {0x74, {"Page_Up", kQtSpecial + 0x16}},
    {0x79, {"Page_Down", kQtSpecial + 0x17}},
    {0x7A, {"F1", kQtF1}}, {0x78, {"F2", kQtF1 + 1}}, {0x63, {"F3", kQtF1 + 2}}, {0x76, {"F4", kQtF1 + 3}},
    {0x60, {"F5", kQtF1 + 4}}, {0x61, {"F6", kQtF1 + 5}}, {0x62, {"F7", kQtF1 + 6}}, {0x64, {"F8", kQtF1 + 7}},
    {0x65, {"F9", kQtF1 + 8}}, {0x6D, {"F10", kQtF1 + 9}}, {0x67, {"F11", kQtF1 + 10}},
    {0x6F, {"F12", kQtF1 + 11}}, {0x69, {"F13", kQtF1 + 12}}, {0x6B, {"F14", kQtF1 + 13}},
    {0x71, {"F15", kQtF1 + 14}}, {0x6A, {"F16", kQtF1 + 15}}, {0x40, {"F17", kQtF1 + 16}},
    {0x4F, {"F18", kQtF1 + 17}}, {0x50, {"F19", kQtF1 + 18}}, {0x5A, {"F20", kQtF1 + 19}},
    {0x52, {"KP_0", kQtKeypad | '0'}}, {0x53, {"KP_1", kQtKeypad | '1'}}, {0x54, {"KP_2", kQtKeypad | '2'}},
    {0x55, {"KP_3", kQtKeypad | '3'}}, {0x56, {"KP_4", kQtKeypad | '4'}}, {0x57, {"KP_5", kQtKeypad | '5'}},
    {0x58, {"KP_6", kQtKeypad | '6'}}, {0x59, {"KP_7", kQtKeypad | '7'}}, {0x5B, {"KP_8", kQtKeypad | '8'}},
    {0x5C, {"KP_9", kQtKeypad | '9'}}, {0x41, {"KP_Decimal", kQtKeypad | '.'}},
    {0x43, {"KP_Multiply", kQtKeypad | '*'}}, {0x45, {"KP_Add", kQtKeypad | '+'}},
    {0x4B, {"KP_Divide", kQtKeypad | '/'}}, {0x4E, {"KP_Subtract", kQtKeypad | '-'}},
    {76, {"KP_Enter", kQtKeypad | (kQtSpecial + 0x05)}}, {0x51, {"KP_Equal", kQtKeypad | '='}},
};

// Qt's modifier bits.
constexpr int kQtShift = 0x02000000;
// These bits overlap neither the key numbers in the table nor the keypad flag, so they can be
// OR-ed in without losing anything.
constexpr int kQtControl = 0x04000000;
constexpr int kQtAlt = 0x08000000;
constexpr int kQtMeta = 0x10000000;

}  // namespace

// Scans the table from the start, so the first entry would win if a code were listed twice. The
// returned copy views string literals and stays valid for the program's whole life.
std::optional<KeyName> keyNameFor(std::uint32_t keyCode) {
  for (const auto& [code, name] : kKeys)
    if (code == keyCode) return name;
  return std::nullopt;
}

// The prefixes come in a fixed order, so one combination always gives the same text: F5 with shift
// and command is "<Shift><Super>F5". Modifier bits other than these four are ignored.
std::optional<std::string> gnomeAccelerator(std::uint32_t keyCode, std::uint32_t modifiers) {
  auto name = keyNameFor(keyCode);
  if (!name) return std::nullopt;
  std::string out;
  if (modifiers & HotKeyControl) out += "<Control>";
  if (modifiers & HotKeyOption) out += "<Alt>";
  if (modifiers & HotKeyShift) out += "<Shift>";
  if (modifiers & HotKeyCommand) out += "<Super>";
  out += name->keysym;
  return out;
}

// For F5 with shift and command, 0x01000034 gains 0x02000000 and 0x10000000 and becomes
// 0x13000034.
std::optional<int> qtKeyCombination(std::uint32_t keyCode, std::uint32_t modifiers) {
  auto name = keyNameFor(keyCode);
  if (!name) return std::nullopt;
  int out = name->qtKey;
  if (modifiers & HotKeyControl) out |= kQtControl;
  if (modifiers & HotKeyOption) out |= kQtAlt;
  if (modifiers & HotKeyShift) out |= kQtShift;
  if (modifiers & HotKeyCommand) out |= kQtMeta;
  return out;
}

}  // namespace gp::wayland
