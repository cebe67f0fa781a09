/*
 * Derives stronger and smaller variants of a shadow as changed copies, leaving the source as it
 * was.
 */
#include "app/settings/Shadow.h"

#include <algorithm>

namespace gp {

ShadowLobe ShadowLobe::raised(float opacityBoost) const {
  ShadowLobe lobe = *this;
  // Capped at full opacity: 0.95 raised by 0.14 gives 1, not 1.09.
  lobe.opacity = std::min(opacity + opacityBoost, 1.0f);
  return lobe;
}

ShadowLobe ShadowLobe::scaled(double k, float opacityScale) const {
  ShadowLobe lobe = *this;
  lobe.offset = {offset.width * k, offset.height * k};
  lobe.blur = blur * k;
  lobe.opacity = opacity * opacityScale;
  return lobe;
}

ShadowSpec ShadowSpec::raised() const {
  ShadowSpec out = *this;
  out.drop = drop.raised(0.14f);
  return out;
}

ShadowSpec ShadowSpec::small() const {
  ShadowSpec out = *this;
  // A drop with blur 10 and opacity 0.4 becomes one with blur 4.2 and opacity 0.3.
  out.drop = drop.scaled(0.42, 0.75f);
  // The glow shrinks by the same factor but keeps its opacity, and the rim highlight is carried
  // over unchanged.
  if (counterGlow) out.counterGlow = counterGlow->scaled(0.42);
  return out;
}

}  // namespace gp
