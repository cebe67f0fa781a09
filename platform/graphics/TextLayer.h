#pragma once
// A layer that draws text from the top of its bounds: a plain string in one
// font and colour, or an attributed string with its own styles. Alignment,
// truncation and wrapping apply to both (an attributed string's own
// paragraph alignment wins when it names one).
#include <memory>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/TextLayout.h"

namespace gp {

struct TextProperties {
  std::string string;
  std::optional<AttributedString> attributedString;  // drawn instead of `string` when set
  FontDescriptor font;                               // "fontSize" animates font.size
  Color foregroundColor = Color::rgb(0, 0, 0);
  TextAlignment alignment = TextAlignment::Natural;
  TruncationMode truncationMode = TruncationMode::None;
  bool wrapped = false;
};

class TextLayer : public Layer, public TextProperties {
 public:
  static std::shared_ptr<TextLayer> create();
  LayerKind kind() const override { return LayerKind::Text; }

  std::optional<AnimationValue> value(std::string_view keyPath) const override;
  bool setValue(std::string_view keyPath, const AnimationValue& v) override;

  // The text as it is drawn, with the layer's alignment, truncation and wrapping.
  AttributedString resolvedText() const;

  // `text` laid out in a box of `options`, kept while neither changes: a
  // text is shaped and measured once per change of its string, style or box,
  // not at every frame that draws it. Called on the model layer with what its
  // presentation shows; the thread that laid it out keeps it.
  std::shared_ptr<const TextLayout> layout(const AttributedString& text, const TextLayoutOptions& options,
                                           const FontCatalog& fonts) const;

 protected:
  TextLayer() = default;
  TextLayer(const TextLayer& o, CopyTag) : Layer(o, CopyTag{}), TextProperties(o) {}
  std::shared_ptr<Layer> copyProperties() const override;

 private:
  struct LaidOut;
  mutable std::shared_ptr<LaidOut> laidOut_;  // not copied into presentations
};

}  // namespace gp
