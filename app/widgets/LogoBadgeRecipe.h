#pragma once
// What a project, host or status tile is made of: a two-stop diagonal
// gradient and at most one glyph (letters, a symbol, an emoji, or a picture
// that fills the tile). Worked out from a badge mode at the moment it is
// asked for; the session list's badge shows it, the ring caption draws the
// same tile as layers.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/BadgeMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace gp {

class AppSettings;

struct LogoBadgeRecipe {
  // The gradient stops: the first near the top-left corner, the second near
  // the bottom-right one.
  std::vector<DynamicColor> colors;
  std::optional<std::string> monogram;
  std::optional<std::string> symbol;  // a catalogue symbol
  std::optional<std::string> emoji;
  std::shared_ptr<const Image> image;

  // The fixed colour pairs of the hosts, and the flat grey behind emoji and pictures.
  static const std::vector<DynamicColor>& vscColors();
  static const std::vector<DynamicColor>& cursorColors();
  static const std::vector<DynamicColor>& windsurfColors();
  static const std::vector<DynamicColor>& termColors();
  static const std::vector<DynamicColor>& claudeColors();
  static const std::vector<DynamicColor>& neutralTile();

  // A status tile takes the status's accent (the user's colour first) as it
  // is now, lightened 18 % toward white and deepened 22 % toward black; a
  // picture that cannot be loaded leaves the grey tile bare.
  static LogoBadgeRecipe forMode(const BadgeMode& mode, const AppSettings& settings);
};

}  // namespace gp
