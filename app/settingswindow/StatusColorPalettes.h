#pragma once
// The status colour card's data: the palettes offered, the preset swatches
// of each status, the statuses' names, and colour comparison as text (both
// sides as lower-case "#rrggbb"). Nothing here is cached: the palette list
// follows the theme registry and the language each time it is asked for.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Color.h"

namespace gp {

struct ColorPalette {
  std::string name;
  // One colour text per status of statusColorStatuses(); none for "Follow
  // theme", which stands for no user colours at all.
  std::optional<std::vector<std::string>> colors;
};

namespace statuscolors {

// "Follow theme", each built-in theme's own colours, then Pastel, Neon and
// Colorblind-safe.
std::vector<ColorPalette> palettes(const AppSettings& s);
// Six swatches for each colourable status; none for any other.
const std::vector<std::string>& presets(SessionStatus status);
// The status's localised name; a status outside the colourable six shows
// its own word.
std::string statusName(SessionStatus status, const AppSettings& s);

// Lower-case "#rrggbb".
std::string hexKey(const Color& c);
std::string hexKey(const std::string& text);
// The effective and the theme's colour of every colourable status, as keys.
std::vector<std::string> effectiveKeys(const AppSettings& s, Appearance appearance);
std::vector<std::string> themeKeys(const AppSettings& s, Appearance appearance);
// The first palette whose colours equal the current ones ("Follow theme"
// compares the theme's colours); none means the colours are the user's own.
std::optional<int> matchingPalette(const AppSettings& s, Appearance appearance);
// The colours a palette click writes: one per status, none for "Follow theme".
std::map<SessionStatus, std::optional<Color>> paletteColors(const ColorPalette& palette);

}  // namespace statuscolors
}  // namespace gp
