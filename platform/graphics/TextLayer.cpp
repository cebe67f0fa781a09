#include "platform/graphics/TextLayer.h"

namespace gp {

std::shared_ptr<TextLayer> TextLayer::create() { return std::shared_ptr<TextLayer>(new TextLayer()); }

std::shared_ptr<Layer> TextLayer::copyProperties() const {
  return std::shared_ptr<Layer>(new TextLayer(*this, CopyTag{}));
}

AttributedString TextLayer::resolvedText() const {
  AttributedString text;
  if (attributedString) {
    text = *attributedString;
    if (text.paragraph.alignment == TextAlignment::Natural) text.paragraph.alignment = alignment;
  } else {
    text = AttributedString(string, TextStyle{font, foregroundColor});
    text.paragraph.alignment = alignment;
  }
  if (truncationMode != TruncationMode::None) text.paragraph.truncation = truncationMode;
  text.paragraph.wraps = wrapped;
  return text;
}

std::optional<AnimationValue> TextLayer::value(std::string_view keyPath) const {
  if (keyPath == "fontSize") return font.size;
  if (keyPath == "foregroundColor") return foregroundColor;
  return Layer::value(keyPath);
}

bool TextLayer::setValue(std::string_view keyPath, const AnimationValue& v) {
  if (keyPath == "fontSize") {
    const double* d = std::get_if<double>(&v);
    return d && (font.size = *d, true);
  }
  if (keyPath == "foregroundColor") {
    const Color* c = std::get_if<Color>(&v);
    return c && (foregroundColor = *c, true);
  }
  return Layer::setValue(keyPath, v);
}

}  // namespace gp
