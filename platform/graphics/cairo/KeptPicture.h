#pragma once
// Private to the graphics floor: a still line of text lying above a layer
// that moves (a toast's title by its tile's ring) is drawn again in every
// frame's damaged part, its glyphs laid out anew each time. Once drawn twice
// in the same place it is kept as a picture of itself and painted from it
// while its node lives (the renderer builds nodes anew whenever anything but
// an animation changed).
#include <cairo.h>

#include <functional>
#include <memory>

#include "platform/graphics/cairo/RenderTree.h"

namespace gp::render {

class KeptPicture {
 public:
  // Pictures larger than this many pixels are not kept.
  static constexpr long kMaxPixels = 1 << 16;

  ~KeptPicture();
  KeptPicture() = default;
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  // Nothing in the node's subtree animates, or did when it was built.
  static bool still(const Node& node);
  // Whether the node is one whose drawing is worth keeping: a still text
  // layer that draws nothing else.
  static bool worthKeeping(const Node& node);

  // Paints the node, whose drawing `draw` makes in the current user space
  // (the node's local one), from its picture when it has one for this
  // placement on the device, making it the second time it is drawn there.
  // False when the caller must draw it itself.
  static bool paint(cairo_t* cr, const Node& node, const std::function<void(cairo_t*)>& draw);

 private:
  cairo_matrix_t ctm_{};
  const Layer* layer_ = nullptr;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace gp::render
