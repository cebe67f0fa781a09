#pragma once
// Lays out an attributed string: line breaking, truncation, alignment,
// fallback fonts for Chinese and emoji. Measures in points; draws through a
// Painter. Coordinates are those of the text box: origin at its top left,
// y growing downwards.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/Geometry.h"

namespace gp {

struct TextLayoutOptions {
  // The box width: lines wrap (or truncate) at it and alignment is within it.
  // Without one the text is one line per paragraph, as wide as it needs.
  std::optional<double> width;
  // With truncation, text that would not fit this height is cut.
  std::optional<double> height;
  // At most this many lines (0: no limit); the last shown line is truncated
  // with an ellipsis at its end unless the string asks for another truncation.
  int maxLines = 0;
};

class TextLayout {
 public:
  explicit TextLayout(const AttributedString& text, const TextLayoutOptions& options = {},
                      const FontCatalog& fonts = FontCatalog::installed());
  TextLayout(std::string_view text, const TextStyle& style, const TextLayoutOptions& options = {},
             const FontCatalog& fonts = FontCatalog::installed());
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  // The laid-out text's own width (widest line) and height (all lines).
  Size size() const;
  // Where ink lands, in box coordinates (alignment included).
  Rect inkBounds() const;
  // Where the lines' logical boxes lie, in box coordinates.
  Rect logicalBounds() const;
  // From the top of the box to the first line's baseline.
  double firstBaseline() const;
  int lineCount() const;
  bool isTruncated() const;
  // The family of the face that sets each run, in line and run order: which
  // face a character fell back to.
  std::vector<std::string> runFamilies() const;

 private:
  friend struct TextLayoutAccess;
  struct Impl;
  void measureExtents() const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
