#pragma once
// Private to the graphics floor: a layer that masks to rounded bounds cuts
// only what reaches its corners.
#include <cairo.h>

#include <cstdint>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/cairo/RenderTree.h"

namespace gp::render {

// The clip of a holder that masks to its bounds, for the children drawn
// after it is made, in order. Drawing under an outline costs cairo far more
// than under a box (each drawing is cut by it, each direct paint asks where
// it lies), yet inside its rounded corners the outline cuts nothing. So a
// rounded holder turns its clip on only for a child that reaches where the
// corners round off, and off for the rest. A child that draws nothing of its
// own (a plain container) is not cut whole: its own children are looked at
// the same way, by the cut their cutter makes (`before` leaves it to them).
// A square holder, whose box clip costs little, or one turned or stretched
// unevenly, clips all of them.
//
// Made in the holder's local space; `before` is called in the space the
// children are placed in (its sublayer space). The decision rests on the
// node's extents and the transforms alone, so a whole drawing and a part of
// a frame cut the same layers, and stay equal to the bit.
class HolderCut {
 public:
  HolderCut(cairo_t* cr, const Node& holder);
  // Whether a cut made now for the holder would do anything: it masks to
  // its bounds, or takes on a cut the holder's own holder passed down. Else
  // one made changes nothing its children draw, and costs the context's
  // bookkeeping at every step of a part's way down.
  static bool matters(cairo_t* cr, const Node& holder);
  ~HolderCut();
  HolderCut(const HolderCut&) = delete;
  HolderCut& operator=(const HolderCut&) = delete;

  void before(const Node& child);
  // The clip extents `clip`, of the space the children are placed in, cut
  // to the holder's bounds where its clip is not on yet: what lies outside
  // them is passed by, as it would be under the clip.
  Rect within(const Rect& clip) const;

 private:
  void set(bool on);
  AffineTransform toHolder(const Node& child) const;  // the child's local space to the holder's
  // `t`: the child's toHolder.
  bool clear(const Node& child, const AffineTransform& t) const;
  bool cutsAlike(const Node& child, const AffineTransform& t) const;

  cairo_t* cr_;
  HolderCut* outer_;           // the cut made before this one on the context
  const Layer* holder_ = nullptr;  // the layer whose outline cuts; none: no cut
  bool deferred_ = false;      // on and off child by child
  bool on_ = false;
  bool passing_ = false;       // the last child drawn passes the cut on
  uint64_t stamp_ = 0;         // the clip's word before the cut went on (ClipStamp.h)
  cairo_matrix_t local_{};     // the holder's local space
  AffineTransform fromDevice_;  // device space to the holder's local space
};

}  // namespace gp::render
