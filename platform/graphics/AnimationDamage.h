#pragma once
// Where a picture of a layer tree that animates may differ from the last one
// drawn of it: the places where the layers that animate now, or did at the
// last picture, drew then and draw now (their whole subtrees, shadows
// included, cut by the clipping of their ancestors). A display that draws
// only there between pictures asked for by changes of the tree keeps the
// cost of an animation to the size of what moves. One per drawn tree;
// changes of the tree that are not animations are not seen here, so whoever
// makes them draws the whole picture. Main thread.
#include <memory>
#include <vector>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"

namespace gp {

class AnimationDamage {
 public:
  // Notes the picture of `root` at media time t on `target` (placed as the
  // renderer places it) and returns the region (in target pixels, whole
  // pixels, rows counted from the top, inside the target) where it may
  // differ from the picture noted last. Empty when nothing animated or
  // animates.
  Rect update(const Layer& root, double t, const Image& target, bool flipped, const FontCatalog& fonts);
  // The next picture has nothing to compare with.
  void forget();

 private:
  struct Drawn {
    std::weak_ptr<const Layer> layer;
    Rect area;  // in the root's superlayer space
  };
  std::vector<Drawn> drawn_;
  double lastTime_ = 0;
  bool any_ = false;
};

}  // namespace gp
