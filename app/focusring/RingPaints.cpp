/*
 * Collects layers with their dynamic colours while a ring is built; apply() then resolves and
 * writes them all, and may run again for another appearance.
 */
#include "app/focusring/RingPaints.h"

#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {

void RingPaints::paint(std::shared_ptr<Layer> layer, Slot slot, DynamicColor color) {
  uses_.push_back({std::move(layer), slot, color});
}

void RingPaints::strokeAndGlow(const std::shared_ptr<ShapeLayer>& layer, DynamicColor color) {
  strokes_.push_back({layer, color});
  // The glow is the layer's shadow, so it joins the common list; the stroke needs the ShapeLayer
  // type and has its own.
  paint(layer, Slot::Shadow, color);
}

void RingPaints::gradient(std::shared_ptr<GradientLayer> layer, std::vector<DynamicColor> colors) {
  gradients_.push_back({std::move(layer), std::move(colors)});
}

void RingPaints::apply(Appearance appearance) const {
  for (const Use& u : uses_) {
    const Color c = u.color.resolve(appearance);
    switch (u.slot) {
      case Slot::Shadow: u.layer->shadowColor = c; break;
      case Slot::Background: u.layer->backgroundColor = c; break;
      case Slot::Border: u.layer->borderColor = c; break;
    }
  }
  for (const StrokeUse& s : strokes_) s.layer->strokeColor = s.color.resolve(appearance);
  for (const GradientUse& g : gradients_) {
    // Cleared first, so that a repeated apply replaces the stops instead of adding to them.
    g.layer->colors.clear();
    for (const DynamicColor& c : g.colors) g.layer->colors.push_back(c.resolve(appearance));
  }
}

}  // namespace gp
