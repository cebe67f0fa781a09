/*
 * Supplies colours as lists of text, one entry per status in the order of
 * `AppSettings::statusColorStatuses()`. That shared order is what lets `matchingPalette` compare
 * whole lists and `paletteColors` pair a palette with statuses by position. `hexKey` brings texts
 * to one letter case before they are compared.
 */
#include "app/settingswindow/StatusColorPalettes.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/graphics/ColorHex.h"
#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/ThemeRegistry.h"

namespace gp::statuscolors {
namespace {

ColorPalette fixed(const AppSettings& s, std::string_view zh, std::string_view en, std::vector<std::string> colors) {
  return {L(s, zh, en), std::move(colors)};
}

}  // namespace

// A palette's position is its identity: `matchingPalette` returns it and callers index this list
// with it. "Follow theme" must stay at 0, because the card selects 0 after a reset that restores
// the theme's colours.
std::vector<ColorPalette> palettes(const AppSettings& s) {
  std::vector<ColorPalette> out;
  out.push_back({L(s, "跟随主题", "Follow theme"), std::nullopt});
  for (const ThemeSpec& theme : ThemeRegistry::all()) {
    std::vector<std::string> colors;
    // Built-in palettes are written in the light appearance's colours.
    for (SessionStatus st : AppSettings::statusColorStatuses()) {
      colors.push_back(hexString(theme.status.accent(st).resolve(Appearance::Light)));
    }
    out.push_back({L(s, theme.nameZH + "原色", theme.nameEN + " colors"), std::move(colors)});
  }
  // The six texts of each fixed palette are assigned by position, so reordering the statuses would
  // recolour them.
  out.push_back(fixed(s, "柔和", "Pastel", {"#f48b94", "#7db8f0", "#f0c674", "#cba6f7", "#8fd6a8", "#a6adc8"}));
  out.push_back(fixed(s, "霓虹", "Neon", {"#ff2d55", "#00b0ff", "#ffd400", "#e040fb", "#00e676", "#78909c"}));
  out.push_back(
      fixed(s, "色盲友好", "Colorblind-safe", {"#a84c31", "#016f99", "#d78500", "#b378fd", "#67a481", "#6a6566"}));
  return out;
}

// Both the table and the empty fallback are static, so the returned reference stays valid after
// the call. The colours are suggestions for one status and take no part in palette matching.
const std::vector<std::string>& presets(SessionStatus status) {
  static const std::map<SessionStatus, std::vector<std::string>> table{
      {SessionStatus::needs, {"#ff5257", "#ff3b30", "#ff6b81", "#e0245e", "#ff7a45", "#c62828"}},
      {SessionStatus::working, {"#459eff", "#0a84ff", "#5e8bff", "#38c5e8", "#6fb2ff", "#3a6fe0"}},
      {SessionStatus::checking, {"#ffb021", "#ff9f0a", "#ffd60a", "#ffbd59", "#e8960f", "#f5a623"}},
      {SessionStatus::paused, {"#d67ae8", "#bf5af2", "#e08fff", "#a855f7", "#f472b6", "#9d4edd"}},
      {SessionStatus::done, {"#42d17d", "#30d158", "#63e6a4", "#2dd4bf", "#8bd450", "#19a15f"}},
      {SessionStatus::idle, {"#9ea8b8", "#8e8e93", "#b8c0cc", "#7d8590", "#a8b3a2", "#6e7681"}},
  };
  static const std::vector<std::string> none;
  auto it = table.find(status);
  return it == table.end() ? none : it->second;
}

std::string statusName(SessionStatus status, const AppSettings& s) {
  switch (status) {
    case SessionStatus::working: return L(s, "运行", "Running");
    case SessionStatus::done: return L(s, "完成", "Done");
    case SessionStatus::needs: return L(s, "确认", "Needs Attention");
    case SessionStatus::idle: return L(s, "闲置", "Idle");
    case SessionStatus::paused: return L(s, "暂停", "Paused");
    case SessionStatus::checking: return L(s, "查看中", "Checking");
    // Not localised, unlike the six above: the word is the same in both languages.
    default: return std::string(statusWord(status));
  }
}

std::string hexKey(const Color& c) { return hexKey(hexString(c)); }

// Changes letter case only: "#F48B94" becomes "#f48b94", but a text without "#" stays without it.
// The `unsigned char` parameter matters, since `std::tolower` is undefined for negative values.
std::string hexKey(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return out;
}

// Uses `Status::accent`, which takes the user's colours into account; `themeKeys` below uses
// `Status::defaultAccent` instead. Equal lists mean no status looks different from the theme in
// this appearance.
std::vector<std::string> effectiveKeys(const AppSettings& s, Appearance appearance) {
  std::vector<std::string> out;
  for (SessionStatus st : AppSettings::statusColorStatuses()) out.push_back(hexKey(Status::accent(st, s).resolve(appearance)));
  return out;
}

std::vector<std::string> themeKeys(const AppSettings& s, Appearance appearance) {
  std::vector<std::string> out;
  for (SessionStatus st : AppSettings::statusColorStatuses()) {
    out.push_back(hexKey(Status::defaultAccent(st, s).resolve(appearance)));
  }
  return out;
}

// Compares what is seen, not what was clicked: one differing status rules a palette out. In the
// light appearance "Follow theme" and the active theme's own palette can both match, and the
// earlier entry, "Follow theme", wins.
std::optional<int> matchingPalette(const AppSettings& s, Appearance appearance) {
  const std::vector<std::string> current = effectiveKeys(s, appearance);
  const std::vector<ColorPalette> all = palettes(s);
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::vector<std::string> keys;
    if (all[i].colors) {
      for (const std::string& c : *all[i].colors) keys.push_back(hexKey(c));
    } else {
      keys = themeKeys(s, appearance);
    }
    if (keys == current) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Every status gets an entry, even without a colour, so writing the map also clears user colours
// left from before. A list shorter than the statuses, or a text that can't be parsed, leaves none
// for that status.
std::map<SessionStatus, std::optional<Color>> paletteColors(const ColorPalette& palette) {
  std::map<SessionStatus, std::optional<Color>> out;
  const auto& statuses = AppSettings::statusColorStatuses();
  for (std::size_t k = 0; k < statuses.size(); ++k) {
    std::optional<Color> c;
    if (palette.colors && k < palette.colors->size()) c = colorFromHex((*palette.colors)[k]);
    out[statuses[k]] = c;
  }
  return out;
}

}  // namespace gp::statuscolors
