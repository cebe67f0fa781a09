#pragma once
// A layer that draws text from the top of its bounds: a plain string in one
// font and colour, or an attributed string with its own styles. Alignment,
// truncation and wrapping apply to both (an attributed string's own
// paragraph alignment wins when it names one).
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Layer.h"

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

 protected:
  TextLayer() = default;
  TextLayer(const TextLayer& o, CopyTag) : Layer(o, CopyTag{}), TextProperties(o) {}
  std::shared_ptr<Layer> copyProperties() const override;
};

}  // namespace gp
