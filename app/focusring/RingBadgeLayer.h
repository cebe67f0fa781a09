#pragma once
// The session's badge as the ring caption draws it: a square gradient tile
// (corner radius 0.27 × side, continuous corners) with the badge's glyph, the
// same recipe the session list's badge shows. A picture fills the tile;
// letters, a symbol or an emoji sit centred on it in white; a symbol the
// catalogue lacks leaves the tile bare. Named "badge", its glyph "glyph".
#include <memory>

#include "app/core/model/BadgeMode.h"
#include "app/focusring/RingPaints.h"

namespace gp {

class AppSettings;
class Layer;

// `scale`: the pixels per point a symbol is drawn at.
std::shared_ptr<Layer> ringBadgeLayer(const BadgeMode& mode, double side, double scale,
                                      const AppSettings& settings, RingPaints& paints);

}  // namespace gp
