/*
 * Makes and updates the charts' text layers, measuring again only when text or font changes.
 */
#include "app/statswindow/ChartText.h"

#include "platform/ui/TextMeasure.h"

namespace gp::charttext {

std::shared_ptr<CrispTextLayer> make(const std::string& name) {
  auto l = CrispTextLayer::create();
  l->name = name;
  // Makes `position` name a corner instead of the layer's centre.
  l->anchorPoint = {0, 0};
  return l;
}

Size measure(const std::string& text, const FontDescriptor& font) { return measureText(text, font).size; }

Size set(CrispTextLayer& layer, const std::string& text, const FontDescriptor& font, const DynamicColor& color,
         Appearance appearance) {
  // Compared before the setters below overwrite the old text and font.
  if (layer.text() != text || !(layer.baseFont == font)) layer.bounds.size = measure(text, font);
  layer.setText(text);
  layer.setStyle(font, color, appearance);
  return layer.bounds.size;
}

}  // namespace gp::charttext
