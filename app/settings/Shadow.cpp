#include "app/settings/Shadow.h"

#include <algorithm>

namespace gp {

ShadowLobe ShadowLobe::raised(float opacityBoost) const {
  ShadowLobe lobe = *this;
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
  ShadowSpec spec = *this;
  spec.drop = drop.raised(0.14f);
  return spec;
}

ShadowSpec ShadowSpec::small() const {
  ShadowSpec spec = *this;
  spec.drop = drop.scaled(0.42, 0.75f);
  if (counterGlow) spec.counterGlow = counterGlow->scaled(0.42);
  return spec;
}

}  // namespace gp
