#pragma once
// A ring panel's layer as the focus ring draws one: a stroked rounded
// rectangle around a 400 × 300 point area, with a glow (a blurred shadow in
// the accent) of `glowOpacity`.
#include <memory>

#include "platform/graphics/Path.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp::bench {

inline std::shared_ptr<ShapeLayer> ringPanelLayer(double glowOpacity) {
  const Color accent = Color::rgb(1, 0.6, 0.1);
  auto ring = ShapeLayer::create();
  ring->setFrame(Rect::make(24, 24, 400, 300));
  ring->path = Path::roundedRect(Rect::make(0, 0, 400, 300), 12);
  ring->fillColor = Color::clear();
  ring->strokeColor = accent;
  ring->lineWidth = 3.5;
  ring->shadowColor = accent;
  ring->shadowOpacity = glowOpacity;
  ring->shadowRadius = 10;
  ring->shadowOffset = {0, 0};
  return ring;
}

}  // namespace gp::bench
