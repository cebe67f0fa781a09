#pragma once
// Private to the graphics floor: the presentation tree the renderer draws,
// built once per frame so every layer is evaluated at the frame's time once.
#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/graphics/TextLayout.h"

namespace gp {
class ShadowCache;
}

namespace gp::render {

struct Node {
  std::shared_ptr<Layer> layer;  // presentation copy
  std::vector<Node> children;    // in drawing order
  std::unique_ptr<Node> mask;
  std::optional<TextLayout> text;
  Rect extents;  // where anything of this subtree may draw, in local coordinates
};

Node build(const Layer& model, double t, const FontCatalog& fonts);

// Draws the node in its superlayer's space; shadows come from and go to the cache.
void drawNode(cairo_t* cr, const Node& node, ShadowCache* shadows);

// Per-kind drawing in the layer's local space (LayerDrawing.cpp).
void drawBackground(cairo_t* cr, const Layer& layer);
void drawContents(cairo_t* cr, const Layer& layer);
void drawOwnContent(cairo_t* cr, const Node& node);  // gradient, shape or text
void drawBorder(cairo_t* cr, const Layer& layer);
// Local extents of what drawOwnContent and the contents image may cover.
Rect ownContentExtents(const Node& node);

}  // namespace gp::render
