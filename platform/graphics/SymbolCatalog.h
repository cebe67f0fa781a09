#pragma once
// Named symbol images: our own vector drawings of the small glyphs the views
// use ("xmark", "pin.fill", "chevron.down" …), drawn at a point size and
// weight like text. An unknown name gives none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace gp {

class Painter;

struct SymbolConfiguration {
  double pointSize = 13;
  FontWeight weight = FontWeight::Regular;
};

// One drawing in em units (1 = the point size), y growing downwards.
struct SymbolDrawing {
  Size box;                  // the glyph's extent
  std::vector<Path> strokes;  // stroked with round caps and joins, width by weight
  std::vector<Path> fills;    // filled, non-zero rule
};

class SymbolCatalog {
 public:
  // Every symbol this platform draws.
  static const SymbolCatalog& standard();

  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;
  std::optional<SymbolDrawing> drawing(std::string_view name) const;

  // Stroke width in em for a weight.
  static double strokeWidth(FontWeight weight);
  // The image's size in points.
  std::optional<Size> size(std::string_view name, const SymbolConfiguration& config) const;
  // The glyph in `color` on transparency, at `scale` pixels per point.
  std::optional<Image> image(std::string_view name, const SymbolConfiguration& config, double scale = 1,
                             Color color = Color::rgb(0, 0, 0)) const;
  // Draws the glyph centred in `rect` at the largest size that fits; false
  // for an unknown name.
  bool draw(Painter& painter, std::string_view name, const Rect& rect, FontWeight weight, Color color) const;

 private:
  SymbolCatalog();
  std::vector<std::pair<std::string, SymbolDrawing (*)()>> entries_;
};

}  // namespace gp
