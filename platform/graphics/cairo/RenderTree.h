#pragma once
// Private to the graphics floor: the presentation tree the renderer draws,
// built once per frame so every layer is evaluated at the frame's time once.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/FramePresentations.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/graphics/TextLayout.h"

namespace gp {
class ShadowCache;
class ShapeLayer;
namespace cairo {
struct KeptCoverage;
struct GlowingLineMasks;
}
}

namespace gp::render {

class KeptPicture;

struct Node {
  std::shared_ptr<const Layer> model;
  // The layer as it shows: a presentation copy when it animates, else the
  // model itself (nothing here changes it).
  std::shared_ptr<const Layer> layer;
  std::vector<Node> children;    // in drawing order
  std::unique_ptr<Node> mask;
  std::shared_ptr<const TextLayout> text;
  // Hidden or transparent when built: its sublayers were left out.
  bool pruned = false;  // kept by the model layer between frames
  // Some layer of the subtree showed an animated presentation when it was
  // built: a refresh visits it once more after its animations end.
  bool live = false;
  Rect extents;  // where anything of this subtree may draw, in local coordinates
  // Whether the layer shows and its z position, as of the last build or
  // refresh, and its extents in its holder's local space (`placedWith`
  // taking the holder's sublayer space there) unless it changed since
  // (`unplaced`): a holder finishing itself after a frame's refresh reads
  // them here rather than in each of its sublayers, most of which did not
  // change.
  double z = 0;
  bool shows = false;
  bool unplaced = true;
  Rect placed;
  AffineTransform placedWith;
  // For a still layer (one showing its model, which stays as it is while
  // the node lives), what its own content covers, once found: a holder
  // finishes itself at every frame something below it moves. And the
  // bounds of the model's shadow path, which a moving glow keeps too: a
  // long path takes a while.
  std::optional<Rect> stillContent;
  std::optional<Rect> stillShadowShape;  // none: no finite shadow path
  bool stillShadowShapeKnown = false;
  // Where the settled children draw (those a refresh passes by: nothing in
  // their subtrees animates or did), as edges, with the sublayer transform
  // they were placed with, and the indices of the other children: a holder
  // finishing itself after a frame's refresh looks at the few that move,
  // not at all of them. Valid while `settledKnown`.
  struct Edges {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
  };
  Edges settled;
  AffineTransform settledWith;
  std::vector<uint32_t> unsettled;
  bool settledKnown = false;
  // The model's Layer::sublayerChanges() when its children and mask were
  // built: a refresh sees at once whether they are still the model's.
  uint64_t layersSeen = 0;
  // How often its children were sorted anew since it was built (a z
  // position that animates): what was noted of them by index still holds
  // while it stays the same.
  uint32_t reorders = 0;
  // A still text's picture (KeptPicture.h) and a still layer's shadow of all
  // it draws, while this node lives.
  mutable std::shared_ptr<KeptPicture> kept;
  mutable std::shared_ptr<cairo::KeptCoverage> keptShadow;
  // A line that grows or moves with its layer: its coverage for this
  // frame's place, for each part of the frame to paint (LayerDrawing.cpp).
  mutable std::shared_ptr<cairo::KeptCoverage> keptLine;
  // A bare line that glows: its glow's and line's masks for its place.
  mutable std::shared_ptr<cairo::GlowingLineMasks> keptGlowingLine;
};

// `shown`, when given, is the model's presentation at t already made (the
// damage walk makes it anyway): the root's is not made again; nor is any
// layer's that `made` holds for t.
Node build(const Layer& model, double t, const FontCatalog& fonts, std::shared_ptr<const Layer> shown = nullptr,
           const FramePresentations* made = nullptr);
// Brings a tree built of `model` to time t where only animations changed it
// since: the layers that animate are evaluated anew (or taken from `made`),
// the rest is kept, and subtrees where nothing animates or animated are not
// even walked. Whether what its holder reads of it changed: where it draws
// (extents and placement), its z position, whether it shows or is live.
bool refresh(Node& tree, double t, const FontCatalog& fonts, const FramePresentations* made = nullptr);

// Draws the node in its superlayer's space; shadows come from and go to the cache.
void drawNode(cairo_t* cr, const Node& node, ShadowCache* shadows);
// The same for a node whose superlayer's space has clip extents `clip`
// (clipExtents there): one wholly outside is passed by without touching the
// context, one inside is not measured against the clip again.
void drawNode(cairo_t* cr, const Node& node, const Rect& clip, ShadowCache* shadows);
// Draws `children` of the node (some of its own, in drawing order) in its
// sublayer space; those wholly outside the clip are passed by.
void drawChildren(cairo_t* cr, const Node& node, std::span<const Node> children, ShadowCache* shadows);
// The same for the children at `indices` (increasing) alone: what drawChildren
// draws of them when the others between show nothing in the clip.
void drawChildrenAt(cairo_t* cr, const Node& node, std::span<const uint32_t> indices, ShadowCache* shadows);
// The layer's shadow, in its local space.
void drawShadow(cairo_t* cr, const Node& node, ShadowCache* shadows);
// The device pixels (whole ones) the mask covers with full alpha, drawn in
// the current user space (the masked layer's): a plain opaque layer, or a
// stretched picture of a rounded outline, neither turned; the rounded
// corners lie outside. Any doubt gives none.
Rect maskedWholeInDevice(cairo_t* cr, const Node& mask);
Rect deviceClipExtents(cairo_t* cr);
bool visible(const Layer& layer);  // not hidden, not wholly transparent
// None of the node's children shows, nor may show as they animate (a dot's
// gloss layers, hidden while it is flat): it draws as a leaf does.
bool drawsNoChildren(const Node& node);
bool castsShadow(const Layer& layer);
void clipToLocalRect(cairo_t* cr, const Rect& r);
Rect clipExtents(cairo_t* cr);  // in user space

// Whether the layer has animations and every one of them loops on the ticks
// of its rate, its cycle a whole number of ticks: then it comes back to the
// same values, to the bit, pass after pass (LayerDrawing.cpp).
bool loopsOnTicks(const Layer& model);

// Per-kind drawing in the layer's local space (LayerDrawing.cpp).
// Appends the outline of the layer's bounds (its boundsShape()) to the
// current path; a square one without building a Path.
void appendBoundsShape(cairo_t* cr, const Layer& layer);
// Clips to that outline when the layer masks to its bounds.
void clipToBounds(cairo_t* cr, const Layer& layer);
// Whether the layer draws anything of its own in its bounds: a plain one
// with no background, border or contents holds its sublayers and no more.
bool drawsInBounds(const Layer& layer);
// The rectangle of the bounds that the layer's shape covers whole, rounded
// corners and all (a continuous corner reaches about 1.53 radii along each
// edge); empty when none.
Rect coveredByShape(const Layer& layer);
// Whether the layer's shape covers all of `box` (in its own space).
bool shapeCovers(const Layer& layer, const Rect& box);
// Whether the shape of `inner`, its bounds moved to `at` in the layer's own
// space (shifted or flipped, its rounded corners then `innerCorners`), lies
// inside the layer's shape: clear of each rounded corner, or rounding it
// alike or more.
bool shapeHolds(const Layer& layer, const Layer& inner, const Rect& at, CornerMask innerCorners);
// The same for the layer's contents: the middle of a picture stretched by its
// cap insets (a rounded mask), when its pixels there are all opaque.
Rect coveredByContents(const Layer& layer);
// The background: where the shape covers all of the clip (most parts of a
// frame), one paint instead of filling the rounded shape.
void drawBackground(cairo_t* cr, const Layer& layer);
void drawContents(cairo_t* cr, const Layer& layer);
// Gradient, shape or text; a still line's coverage comes from and goes to the cache.
void drawOwnContent(cairo_t* cr, const Node& node, ShadowCache* shadows = nullptr);
// Whether a shape's whole solid line is drawn through its kept coverage: it
// animates, but its line and place stay as the model has them (a ring that
// fades).
bool keepsLineCoverage(const ShapeLayer& shown, const Layer& model);
// The contents and own content, inside the clip to the bounds when the layer
// masks to them.
void drawOwnClipped(cairo_t* cr, const Node& node, ShadowCache* shadows);
void drawBorder(cairo_t* cr, const Layer& layer, ShadowCache* shadows = nullptr);
// Local extents of what drawOwnContent and the contents image may cover.
Rect ownContentExtents(const Node& node);

// Everything of the layer but its shadow, in local space, with `sublayers()`
// drawing its sublayers over its own drawing, each inside the clip as it
// needs (HolderCut), and under its border. The rest puts back what it
// changes, and the caller's state is kept around the whole body.
template <typename Sublayers>
void drawBodyWith(cairo_t* cr, const Node& n, ShadowCache* shadows, Sublayers&& sublayers) {
  const Layer& l = *n.layer;
  drawBackground(cr, l);
  drawOwnClipped(cr, n, shadows);
  sublayers();
  // With the cache, as a frame's part draws it over what moves inside: a
  // line's kept coverage blended over the pixels rounds apart from cairo's
  // own stroke by a level now and then where the outline bends, so a part
  // and a whole drawing that stroked it two ways would not agree.
  drawBorder(cr, l, shadows);
}

}  // namespace gp::render
