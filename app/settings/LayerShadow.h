#pragma once
// Puts a theme's shadow lobe on a layer. The lobe's colour is dynamic, so the
// caller says which appearance the layer is drawn in.
#include "app/settings/Shadow.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/Layer.h"

namespace gp {

// Shadow colour from the lobe, offset and radius times `scale`, opacity as is.
void applyShadowLobe(LayerProperties& layer, const ShadowLobe& lobe, Appearance appearance,
                     double scale = 1);

}  // namespace gp
