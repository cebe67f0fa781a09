#pragma once
// A single-line text layer for text drawn straight into layer trees: drawn
// at a backing scale of 2 until it is displayed, with a dynamic text colour,
// and an animated "lift" of its font size. The view whose layer tree holds
// it displays it in its own appearance and at its own scale
// (adaptToDisplay), so the owner never has to pass them on. Changes of
// font, colour, text, bounds and position never animate by themselves (no
// layer change does here).
#include <memory>
#include <string>

#include "platform/graphics/Appearance.h"
#include "platform/graphics/TextLayer.h"
#include "platform/graphics/TimingFunction.h"

namespace gp {

class CrispTextLayer : public TextLayer {
 public:
  static std::shared_ptr<CrispTextLayer> create();

  // The font whose size the lift scales; the system font of 13 points at first.
  FontDescriptor baseFont = FontDescriptor::system(13);

  const std::string& text() const { return string; }
  void setText(std::string text) { string = std::move(text); }
  const DynamicColor& textColor() const { return textColor_; }

  // Stores both and applies them, the colour resolved for `appearance`.
  void setStyle(const FontDescriptor& font, const DynamicColor& color, Appearance appearance);
  void refreshColor(Appearance appearance);
  // A scale of 0 or less, or the present one, changes nothing.
  void updateForBackingScale(double scale);
  // Both, each time the view that built it displays.
  void adaptToDisplay(Appearance appearance, double scale) override;
  // Animates the font size to the base size × `factor` under the key "lift"
  // and leaves it there; nothing when it is already that size.
  void animateLift(double factor, double duration, const TimingFunction& timing, double now);

 protected:
  CrispTextLayer();
  // The copy a presentation makes: the two fields start afresh.
  CrispTextLayer(const CrispTextLayer& other, CopyTag);
  std::shared_ptr<Layer> copyProperties() const override;

 private:
  DynamicColor textColor_;
};

}  // namespace gp
