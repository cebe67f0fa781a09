#pragma once
// The installer's own icon, drawn from vectors: a deep-blue rounded tile
// with radar rings, three status lights on them (needs, working, done) and
// a down arrow into a tray that says "install".
#include <memory>

#include "platform/graphics/Image.h"

namespace gp::installer {

// `points` square, at `scale` pixels per point.
std::shared_ptr<const Image> installerIconImage(double points = 128, double scale = 2);

}  // namespace gp::installer
