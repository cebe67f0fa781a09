/*
 * Turns a text layer's plain or attributed string into the text to draw, keeps one finished layout
 * of it, and offers the font size and text colour by key path. The kept layout is reused while
 * text, box, fonts and calling thread all match. Changing a property clears nothing: the next call
 * sees that the text differs and lays out anew.
 */
#include "platform/graphics/TextLayer.h"

#include <thread>

namespace gp {

struct TextLayer::LaidOut {
  AttributedString text;
  TextLayoutOptions options;
  std::shared_ptr<const void> fonts;
  std::thread::id thread;
  std::shared_ptr<const TextLayout> layout;
};

std::shared_ptr<const TextLayout> TextLayer::layout(const AttributedString& text, const TextLayoutOptions& options,
                                                    const FontCatalog& fonts) const {
  const auto self = std::this_thread::get_id();
  const LaidOut* k = laidOut_.get();
  // The whole text is compared last, only once the cheaper tests have passed.
  if (k && k->thread == self && k->fonts == fonts.identity() && k->options.width == options.width &&
      k->options.height == options.height && k->options.maxLines == options.maxLines && k->text == text)
    return k->layout;
  auto made = std::make_shared<const TextLayout>(text, options, fonts);
  // The engine's objects belong to the thread that made them: another
  // thread's drawing lays out for itself and leaves the kept one alone.
  if (!k || k->thread == self) laidOut_ = std::make_shared<LaidOut>(LaidOut{text, options, fonts.identity(), self, made});
  return made;
}

std::shared_ptr<TextLayer> TextLayer::create() { return std::shared_ptr<TextLayer>(new TextLayer()); }

std::shared_ptr<Layer> TextLayer::copyProperties() const {
  return copyInOneAllocation(*this);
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
  // A layer mode of None leaves an attributed string's own truncation in place, whereas wrapping
  // is overwritten by the layer's in either case.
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
    // Assigns and yields true only when the value holds a number; any other type returns false and
    // leaves the font as it was.
    return d && (font.size = *d, true);
  }
  if (keyPath == "foregroundColor") {
    const Color* c = std::get_if<Color>(&v);
    return c && (foregroundColor = *c, true);
  }
  return Layer::setValue(keyPath, v);
}

}  // namespace gp
