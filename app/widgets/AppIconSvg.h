#pragma once
// The application's icon as an SVG document, for the icon theme's scalable
// size: the same tile, pod, lights and glint as appIconImage, in the same
// proportions, so desktops that draw it at any size show the same picture.
#include <string>

namespace gp {

std::string appIconSvg();

}  // namespace gp
