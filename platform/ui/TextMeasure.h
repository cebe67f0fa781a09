#pragma once
// Measuring text for intrinsic sizes and baselines, with the fonts the
// renderer draws with.
#include <optional>
#include <string_view>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Geometry.h"

namespace gp {

struct TextMetrics {
  Size size;                          // rounded up to whole points
  double firstBaseline = 0;           // from the top
  double lastBaselineFromBottom = 0;  // from the bottom
  int lines = 0;
};

// An empty string measures one line of its font, zero wide.
TextMetrics measureText(const AttributedString& text, std::optional<double> width = {}, int maxLines = 0);
TextMetrics measureText(std::string_view text, const FontDescriptor& font);

}  // namespace gp
