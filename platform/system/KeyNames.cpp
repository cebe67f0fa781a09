/*
 * Gives the US layout's shortcut name for a key code by searching a constant table. Callers reach
 * it through the KeyNames interface, usually by way of one shared object.
 */
#include "platform/system/KeyNames.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace gp {
namespace {

using Named = std::pair<std::uint32_t, std::string_view>;

// Key codes by their place on the keyboard; names as a US layout's key
// symbols read in a shortcut (letters upper-case, a few symbols spelt out).
constexpr std::array kNames = std::to_array<Named>({
    {0, "A"},        {11, "B"},        {8, "C"},          {2, "D"},          {14, "E"},     {3, "F"},
    {5, "G"},        {4, "H"},         {34, "I"},         {38, "J"},         {40, "K"},     {37, "L"},
    {46, "M"},       {45, "N"},        {31, "O"},         {35, "P"},         {12, "Q"},     {15, "R"},
    {1, "S"},        {17, "T"},        {32, "U"},         {9, "V"},          {13, "W"},     {7, "X"},
    {16, "Y"},       {6, "Z"},         {29, "0"},         {18, "1"},         {19, "2"},     {20, "3"},
    {21, "4"},       {23, "5"},        {22, "6"},         {26, "7"},         {28, "8"},     {25, "9"},
    {27, "-"},       {24, "="},        {33, "["},         {30, "]"},         {42, "Backslash"}, {41, ";"},
    {39, "'"},       {43, ","},        {47, "."},         {44, "/"},         {50, "`"},     {36, "Return"},
    {48, "Tab"},     {49, "Space"},    {51, "BackSpace"}, {53, "Escape"},    {117, "Delete"}, {123, "Left"},
    {124, "Right"},  {125, "Down"},    {126, "Up"},       {115, "Home"},     {119, "End"},  {116, "Page Up"},
    {121, "Page Down"}, {122, "F1"},   {120, "F2"},       {99, "F3"},        {118, "F4"},   {96, "F5"},
    {97, "F6"},      {98, "F7"},       {100, "F8"},       {101, "F9"},       {109, "F10"},  {103, "F11"},
    {111, "F12"},
});

}  // namespace

// Takes our key codes, not the kernel's: 36 gives "Return" and 11 gives "B". Codes missing from
// the table give nullopt even if a real key has them, such as 76 (keypad Enter) or 10 (the extra
// key of 102-key boards).
std::optional<std::string> UsLayoutKeyNames::keyName(std::uint32_t keyCode) const {
  auto it = std::find_if(kNames.begin(), kNames.end(), [keyCode](const Named& n) { return n.first == keyCode; });
  if (it == kNames.end()) return std::nullopt;
  // The table holds string views, so the caller gets a string of its own.
  return std::string(it->second);
}

// Counts table rows, which equals the number of named codes only while no code is listed twice.
std::size_t UsLayoutKeyNames::count() { return kNames.size(); }

const KeyNames& usLayoutKeyNames() {
  // Built on the first call and kept until the program exits, so callers may hold on to the
  // reference but must not delete it.
  static const UsLayoutKeyNames names;
  return names;
}

}  // namespace gp
