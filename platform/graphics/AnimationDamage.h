#pragma once
// Where a picture of a layer tree that animates may differ from the last one
// drawn of it: the places where the layers that animate now, or did at the
// last picture, drew then and draw now (their whole subtrees, shadows
// included, cut by the clipping of their ancestors), as a short list of
// rectangles that do not overlap. An animation is drawn at the rate its
// motion needs: a layer whose animated values moved less than half a pixel
// (or a colour or opacity step too small to see) since it was last drawn
// waits, so a resting phase of a loop or a slow drift costs no drawing. A display that draws only there between
// pictures asked for by changes of the tree keeps the cost of an animation
// to the size of what moves. One per drawn tree; changes of the tree that
// are not animations are not seen here, so whoever makes them draws the
// whole picture. Main thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/FramePresentations.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/StrokeHoles.h"

namespace gp {

namespace render {
struct Node;
}

class AnimationDamage {
 public:
  // At most this many rectangles: beyond, the nearest are joined.
  static constexpr size_t kMaxRects = 12;

  // Notes the picture of `root` at media time t on `target` (placed as the
  // renderer places it) and returns the bounds of the region (in target
  // pixels, whole pixels, rows counted from the top, inside the target)
  // where it may differ from the picture noted last; rects() has the region
  // itself. Empty when nothing animated or animates. When the tree changed
  // in nothing but its animations since the last update
  // (`onlyAnimationsChanged`), what that update found of where each moving
  // layer's subtree draws is brought up to date rather than found anew.
  Rect update(const Layer& root, double t, const Image& target, bool flipped, const FontCatalog& fonts,
              bool onlyAnimationsChanged = false);
  // The region of the last update, as rectangles that do not overlap.
  const std::vector<Rect>& rects() const { return rects_; }
  // Whether, at the last update, a layer that shows (not hidden, not cut
  // away by its ancestors' clipping) has an animation still to run, one
  // that begins later included: the picture will change again without any
  // other change of the tree. Animations in hidden subtrees or scrolled out
  // of sight do not count.
  bool animates() const { return animates_; }
  // Whether every animation that ran between the last two updates animates
  // its layer's opacity alone (a glow that breathes, a blink): what the
  // picture changed is how strongly it shows what it showed, not where. False
  // at a first update.
  bool onlyFades() const { return onlyFades_; }
  // The presentations the last update made of the layers that animate, at
  // its media time: a renderer drawing that picture takes them as they are
  // (RenderOptions::presentations) instead of making them again.
  const FramePresentations& presentations() const { return presentations_; }
  // The next picture has nothing to compare with.
  void forget();

  // Where a layer drew, less what it left untouched inside: the middle of
  // a ring drawn by a bare stroke (a focus ring and its glow).
  struct Part {
    Rect area;
    Rect hole;
  };
  // A layer that animated at the last picture.
  struct Drawn {
    std::weak_ptr<const Layer> layer;
    Rect area;    // in the root's superlayer space
    double time;  // the media time it was drawn as
    // Inside `area`, where it drew nothing: the middle of a ring drawn by a
    // bare stroke (a focus ring and its glow) is not drawn again.
    Rect hole = {};
    // How it showed at `time` (its presentation then): the next picture
    // compares with it rather than evaluating its animations at `time` again.
    std::shared_ptr<const Layer> shown = nullptr;
    // Its subtree as built to find `area`, for the next picture to bring up
    // to date.
    std::shared_ptr<render::Node> built = nullptr;
    // Found at rest (drawn as it was), with animations that show the same
    // from `restFrom` until before `restUntil` (a dot between its waves, an
    // eye between blinks): its presentation there, `resting`, serves every
    // picture in between, and the note stays as it is, while its animations
    // are those it had (`animationsSeen`, Layer::animationChanges) and
    // nothing else of the tree changed. None when it moves.
    std::shared_ptr<const Layer> resting = nullptr;
    double restFrom = 0;
    double restUntil = 0;
    uint64_t animationsSeen = 0;
  };
  // One of those, for the walk of the next update, until the walk meets it:
  // a look-up entry, sorted by layer address, naming the note kept in the
  // update's list of last picture's notes (sorting moves these, not notes).
  struct Before {
    const Layer* layer;
    Drawn* drawn;
    bool met = false;
  };

 private:
  std::vector<Drawn> drawn_;
  std::vector<Rect> rects_;
  // Kept between updates only for their storage: each frame fills them
  // anew, and a frame should not take from the heap what the last gave back.
  std::vector<Drawn> was_;             // the last picture's notes, for the walk
  std::vector<Before> before_;         // by layer address, into was_
  std::vector<const Layer*> holders_;  // by address
  std::vector<Drawn> now_;
  std::vector<std::shared_ptr<const Layer>> alive_;
  std::vector<Part> parts_;  // where pictures differ, before they are pixels
  std::vector<std::string_view> paths_;  // key paths of the animation looked at
  StrokeHoles holes_;
  FramePresentations presentations_;
  double lastTime_ = 0;
  bool any_ = false;
  bool animates_ = false;
  bool onlyFades_ = false;
};

// `rects` joined where they overlap or nearly touch (2 pixels apart or
// less), then, while more than `most` remain, the two whose joining adds the
// least area: a list without overlaps.
std::vector<Rect> joinOverlapping(std::vector<Rect> rects, size_t most);

}  // namespace gp
