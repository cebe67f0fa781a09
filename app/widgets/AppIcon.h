#pragma once
// The application's own icon, drawn from vectors: a night-blue rounded tile
// holding a glass pod with three status lights (needs, working, done) and a
// glint above it. The program hands it to the application object at start;
// the compact usage header and later windows show it from there.
#include <memory>

#include "platform/graphics/Image.h"

namespace gp {

// `points` square, at `scale` pixels per point.
std::shared_ptr<const Image> appIconImage(double points = 128, double scale = 2);

}  // namespace gp
