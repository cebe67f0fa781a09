#pragma once
// Shadow records of the themes: one layer shadow (a lobe) and the full look of
// a card (cast shadow, optional counter glow, optional rim highlight).
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace gp {

struct ShadowLobe {
  Size offset;  // in the layer's unflipped coordinates: a negative height falls below
  double blur = 0;  // the shadow radius
  DynamicColor color;
  float opacity = 0;

  double spillUp() const { return blur + offset.height; }    // reach above the layer
  double spillDown() const { return blur - offset.height; }  // reach below the layer
  ShadowLobe raised(float opacityBoost) const;
  ShadowLobe scaled(double k, float opacityScale = 1) const;
  bool operator==(const ShadowLobe&) const = default;
};

struct ShadowSpec {
  ShadowLobe drop;
  std::optional<ShadowLobe> counterGlow;
  std::optional<DynamicColor> rimHighlight;

  ShadowSpec raised() const;  // the look of a hovered card
  ShadowSpec small() const;   // the look of small elements
  bool operator==(const ShadowSpec&) const = default;
};

}  // namespace gp
