#pragma once
// Private to the graphics floor: a still line of text lying above a layer
// that moves (a toast's title by its tile's ring) is drawn again in every
// frame's damaged part, its glyphs laid out anew each time. Once drawn twice
// in the same place it is kept as a picture of itself and painted from it
// while its node lives (the renderer builds nodes anew whenever anything but
// an animation changed).
//
// A small layer that fades while it moves (a typing dot waving) draws its
// shadow and body as a group, for the group to be painted at the layer's
// opacity. Its group is drawn on a picture instead, painted at the opacity
// of the moment as the group would be. The picture is drawn at the layer's
// place on the device rounded to a sixteenth of a pixel, and is painted at
// whole pixels from there: a dot that waves goes through the same few places
// between pixels again and again, so the pictures of its look at those
// places are kept in the renderer's cache of small pictures (beside the
// blurred shadows, by their look and place between pixels) and every dot of
// that look paints from them. The other parts of the frame, and the frames
// the layer rests in, paint from the node's own reference to its picture. A
// layer whose look animates too (a glow that widens) keeps each frame's
// picture there all the same: dots that pulse in step paint from the one
// the first of them drew.
//
// A small layer opaque as a whole whose animations all loop on ticks (a
// dot's beat, a pupil's dart), or a still leaf whose holder's do (an eye's
// outline as it blinks), comes back to the same looks at the same places
// between pixels, to the bit, pass after pass. Its body is painted from a
// picture of itself, found in the same cache by look and exact place, over
// its shadow's mask, which the cache keeps for each tick already: a pass of
// the loop draws one picture a tick, the next draws none.
#include <cairo.h>

#include <functional>
#include <memory>

#include "platform/graphics/cairo/RenderTree.h"
#include "platform/graphics/cairo/ShadowCache.h"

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

  // Fading pictures larger than this many pixels are not kept.
  static constexpr long kMaxFadedPixels = 1 << 12;
  // Whether the node is a leaf that animates and draws through a group for
  // its opacity alone: its background, a shape layer's path (a paused dot's
  // bars) and the shadow of its shape (no mask, sublayers that show, text,
  // contents or border).
  static bool fades(const Node& node);
  // Steps of a pixel a fading picture's place is rounded to: a step is well
  // under what the eye sees of a moving dot, and few enough places recur.
  static constexpr int kFadedSteps = 16;
  // Paints the node, whose group `drawGroup` draws in the current user space
  // (the node's local one, before its opacity), from its picture, at the
  // node's opacity: the node's own when it is of this look and place between
  // pixels, else one from `pictures` (when given) or drawn anew. False when
  // the caller must draw it itself (a picture too large).
  static bool paintFaded(cairo_t* cr, const Node& node, const std::function<void(cairo_t*)>& drawGroup,
                         ShadowCache* pictures);

  // Pictures of a looping layer's body larger than this many pixels are not
  // kept (a beating dot's at scale 2, swollen, is a twelfth of it).
  static constexpr long kMaxLoopingPixels = 1 << 14;
  // Whether the node is a leaf drawn without a group (fades() but opaque as
  // a whole) that shows the same few looks at the same few places between
  // pixels pass after pass: its own animations all loop on ticks (a dot's
  // beat, a pupil's dart), or it is still and its holder's do
  // (`holderLoops`: an eye's outline as the eye blinks).
  static bool loops(const Node& node, bool holderLoops);
  // Paints such a node in the current user space (the node's local one):
  // its shadow by `drawShadow` (a blurred mask the cache keeps for each
  // tick, painted straight through), then its body, which `drawBody` draws,
  // from a picture of it: the node's own when it is of this look and place
  // between pixels, else one from `pictures` (the same tick of an earlier
  // pass), else drawn anew and put there. The place is not rounded: the
  // loop comes back to it to the bit. The body's picture is its own bounds'
  // size, not its glow's: a quarter of the bytes of a picture of both for a
  // glowing dot, whose masks are kept all the same. Every drawing of the
  // node goes this way, whole or in parts, so all agree to the bit. False,
  // with nothing drawn, when the caller must draw it itself (no cache, a
  // picture too large).
  static bool paintLooping(cairo_t* cr, const Node& node, const std::function<void(cairo_t*)>& drawShadow,
                           const std::function<void(cairo_t*)>& drawBody, ShadowCache* pictures);
  // Lets go of a faded or looping picture the node no longer paints from.
  static void letGoOfLook(const Node& node);

 private:
  // Where `box` of the node (local) lands under `ctm_`, its whole pixels;
  // false when too far or larger than `maxPixels`.
  bool place(const Node& node, const Rect& box, long maxPixels);
  // paintFaded and paintLooping, the node placed `here` (its transform left
  // between whole pixels (ox, oy)): paints from the picture `draw` makes,
  // at `alpha`; `bodyOnly`: a looping layer's body.
  static bool paintPicture(cairo_t* cr, const Node& node, const KeptPicture& here, int ox, int oy,
                           const std::function<void(cairo_t*)>& draw, ShadowCache* pictures, bool bodyOnly,
                           double alpha);
  bool samePlace(const KeptPicture& other) const;
  // Makes the picture by `draw`, under the placement's transform; with
  // `asGroup`, the surface carries the placement's offset, as a group does.
  // A picture shared with the cache is never drawn over: a new one is made.
  bool make(const std::function<void(cairo_t*)>& draw, bool asGroup);
  // Takes `surface` (a new reference) as the picture.
  void keep(cairo_surface_t* surface, bool shared);
  // Paints the picture with its pixel (x_, y_) at device pixel (ox, oy) + (x_, y_).
  void paintAt(cairo_t* cr, int ox, int oy, double alpha);
  void drop();

  // The transform the picture was drawn under; a faded one's moves by less
  // than a pixel, its whole pixels being where the picture is painted.
  cairo_matrix_t ctm_{};
  const Layer* layer_ = nullptr;
  // The look the faded picture was made of (the layer as it showed).
  std::shared_ptr<const Layer> look_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_pattern_t* pattern_ = nullptr;  // the surface, placed where it was last painted
  bool shared_ = false;  // the surface is the cache's too
  bool bodyOnly_ = false;  // a looping layer's body, without its shadow
};

}  // namespace gp::render
