/*
 * Copies a lobe onto a layer with its colour resolved for one appearance, so a change of
 * appearance needs another call.
 */
#include "app/settings/LayerShadow.h"

namespace gp {

void applyShadowLobe(LayerProperties& layer, const ShadowLobe& lobe, Appearance appearance,
                     double scale) {
  layer.shadowColor = lobe.color.resolve(appearance);
  layer.shadowOffset = lobe.offset * scale;
  layer.shadowRadius = lobe.blur * scale;
  layer.shadowOpacity = lobe.opacity;
}

}  // namespace gp
