#pragma once
// The middle of what a bare stroke draws (no fill, sublayers, background,
// border, contents or mask): a focus ring and its glow leave it untouched,
// so a ring that animates need not be drawn again inside. Finding it
// flattens the stroke's path; the few paths met last are kept with what was
// found of them, as a ring keeps its path while its opacity breathes.
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Path.h"

namespace gp {

class StrokeHoles {
 public:
  // The layer's hole in its own space; none for other layers or shapes.
  // A path along two sides of its bounds (a bracket) leaves all beyond its
  // corner's reach untouched: that hole runs on past the layer's extents.
  Rect of(const Layer& l);

  // How many paths are kept.
  static constexpr size_t kKept = 8;

 private:
  // What the hole needs of a path: how far in from its bounds its points
  // lie at most, and how far its mitred joins reach (a factor of half the
  // line) under a miter limit.
  struct Outline {
    Path path;
    double miterLimit = 0;  // 0: joins not mitred
    Rect bounds;
    double edge = 0;
    double miterFactor = 1;
    // The corner of the bounds (0 the least x and y, 1 the largest x, 2
    // both largest, 3 the largest y) whose two sides every piece of the
    // path runs along (a focus ring's bracket); -1 where none.
    int corner = -1;
  };
  const Outline& outlineOf(const Path& path, double miterLimit);

  std::vector<Outline> kept_;
  size_t next_ = 0;  // the kept outline to give way next, once full
};

}  // namespace gp
