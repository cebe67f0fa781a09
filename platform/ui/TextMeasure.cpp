#include "platform/ui/TextMeasure.h"

#include <cmath>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/TextLayout.h"

namespace gp {

namespace {
FontDescriptor firstFont(const AttributedString& text) {
  return text.runs().empty() ? FontDescriptor{} : text.runs().front().style.font;
}
}  // namespace

TextMetrics measureText(const AttributedString& text, std::optional<double> width, int maxLines) {
  const FontCatalog& fonts = FontCatalog::installed();
  FontMetrics m = fonts.metrics(firstFont(text));
  TextMetrics out;
  if (text.empty()) {
    out.size = {0, std::ceil(m.lineHeight)};
    out.firstBaseline = m.ascender;
    out.lastBaselineFromBottom = out.size.height - m.ascender;
    out.lines = 1;
    return out;
  }
  TextLayoutOptions options;
  options.width = width;
  options.maxLines = maxLines;
  TextLayout layout(text, options, fonts);
  Size s = layout.size();
  out.size = {std::ceil(s.width - 1e-6), std::ceil(s.height - 1e-6)};
  out.firstBaseline = layout.firstBaseline();
  out.lines = layout.lineCount();
  // The last line ends one descent below its baseline.
  out.lastBaselineFromBottom = out.lines <= 1 ? out.size.height - out.firstBaseline : -m.descender;
  return out;
}

TextMetrics measureText(std::string_view text, const FontDescriptor& font) {
  return measureText(AttributedString(text, TextStyle{font}));
}

}  // namespace gp
