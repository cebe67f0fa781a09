#pragma once
// Private to the graphics floor: a still layer that casts the shadow of all
// it draws (a caption's pill over a focus ring, its text and marks inside)
// costs a blur of its whole coverage each time it is drawn, a line of text
// its glyphs laid out again. Lying above a layer that moves, it is drawn
// again in every frame's damaged part. Such a layer, once drawn twice in the
// same place, is kept as a picture of itself, shadow included, and painted
// from it while its node lives (the renderer builds nodes anew whenever
// anything but an animation changed).
#include <cairo.h>

#include <functional>
#include <memory>

#include "platform/graphics/cairo/RenderTree.h"

namespace gp::render {

class KeptPicture {
 public:
  // Pictures larger than this many pixels are not kept.
  static constexpr long kMaxPixels = 1 << 20;
  static constexpr long kMaxTextPixels = 1 << 16;

  ~KeptPicture();
  KeptPicture() = default;
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  // Whether the node is one whose drawing is worth keeping: still (nothing
  // in its subtree animates or did) and casting the shadow of its sublayers.
  static bool worthKeeping(const Node& node);

  // Paints the node, whose drawing `draw` makes in the current user space
  // (the node's local one), from its picture when it has one for this
  // placement on the device, making it the second time it is drawn there.
  // False when the caller must draw it itself.
  static bool paint(cairo_t* cr, const Node& node, const std::function<void(cairo_t*)>& draw);

  bool hasPicture() const { return surface_ != nullptr; }

 private:
  cairo_matrix_t ctm_{};
  const Layer* layer_ = nullptr;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace gp::render
