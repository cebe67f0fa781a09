#include "platform/graphics/cairo/HolderCut.h"

#include <cmath>

#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/ClipStamp.h"

namespace gp::render {

namespace {

// The context's innermost cut, where a child that passes the cut on finds
// its holder's.
const cairo_user_data_key_t kCutKey{};

// Draws nothing of its own, as one piece: its children may each be cut or
// not, and the picture is the same.
bool passesCutOn(const Node& n) {
  const Layer& l = *n.layer;
  return !drawsInBounds(l) && !castsShadow(l) && l.opacity >= 1 && !n.mask && !l.masksToBounds &&
         !n.children.empty();
}

}  // namespace

HolderCut::HolderCut(cairo_t* cr, const Node& holder)
    : cr_(cr), outer_(static_cast<HolderCut*>(cairo_get_user_data(cr, &kCutKey))) {
  const Layer& l = *holder.layer;
  cairo_set_user_data(cr_, &kCutKey, this, nullptr);
  if (!l.masksToBounds) {
    // A container an outer cut was left to: its children take that cut's
    // place, each as it needs it.
    if (outer_ && outer_->passing_) {
      holder_ = outer_->holder_;
      deferred_ = true;
      local_ = outer_->local_;
      fromDevice_ = outer_->fromDevice_;
    }
    return;
  }
  holder_ = &l;
  cairo_get_matrix(cr_, &local_);
  const AffineTransform toDevice = cairo::affineOf(local_);
  const bool rounded = l.cornerRadius > 0 && l.maskedCorners != 0;
  // Turned or stretched unevenly, the corners are no longer the quarter
  // circles shapeCovers knows.
  const bool even = toDevice.b == 0 && toDevice.c == 0 && std::abs(toDevice.a) == std::abs(toDevice.d);
  const auto back = toDevice.inverted();
  if (rounded && even && back) {
    fromDevice_ = *back;
    deferred_ = true;
  } else {
    set(true);
  }
}

bool HolderCut::matters(cairo_t* cr, const Node& holder) {
  if (holder.layer->masksToBounds) return true;
  const auto* outer = static_cast<const HolderCut*>(cairo_get_user_data(cr, &kCutKey));
  return outer && outer->passing_;
}

HolderCut::~HolderCut() {
  set(false);
  cairo_set_user_data(cr_, &kCutKey, outer_, nullptr);
}

AffineTransform HolderCut::toHolder(const Node& child) const {
  cairo_matrix_t now;
  cairo_get_matrix(cr_, &now);
  return child.layer->transformToSuperlayer().then(cairo::affineOf(now)).then(fromDevice_);
}

bool HolderCut::clear(const Node& child, const AffineTransform& t) const {
  return shapeCovers(*holder_, t.applyToRect(child.extents));
}

bool HolderCut::cutsAlike(const Node& child, const AffineTransform& t) const {
  // A layer that masks to its bounds draws nothing outside its own shape
  // (its background is that shape, its border inside it, and it casts no
  // shadow), so where that shape lies inside the holder's, the holder's
  // cut takes nothing more: a card the size of the window it rounds alike.
  const Layer& l = *child.layer;
  if (!l.masksToBounds) return false;
  // Shifted, or flipped (a window's content standing the other way up):
  // a scale and its inverse may miss 1 by a bit.
  constexpr double kEps = 1e-12;
  if (std::abs(std::abs(t.a) - 1) > kEps || std::abs(std::abs(t.d) - 1) > kEps || std::abs(t.b) > kEps ||
      std::abs(t.c) > kEps)
    return false;
  // Its corners as they lie in the holder's space.
  CornerMask corners = l.maskedCorners;
  const auto swap = [&](CornerMask x, CornerMask y) {
    const bool hasX = corners & x, hasY = corners & y;
    corners = (corners & ~(x | y)) | (hasX ? y : 0) | (hasY ? x : 0);
  };
  if (t.a < 0) swap(kCornerMinXMinY, kCornerMaxXMinY), swap(kCornerMinXMaxY, kCornerMaxXMaxY);
  if (t.d < 0) swap(kCornerMinXMinY, kCornerMinXMaxY), swap(kCornerMaxXMinY, kCornerMaxXMaxY);
  return shapeHolds(*holder_, l, t.applyToRect(l.bounds.standardized()).standardized(), corners);
}

Rect HolderCut::within(const Rect& clip) const {
  if (!deferred_) return clip;
  cairo_matrix_t now;
  cairo_get_matrix(cr_, &now);
  const auto back = cairo::affineOf(now).inverted();
  if (!back) return clip;
  const Rect bounds = cairo::affineOf(local_).then(*back).applyToRect(holder_->bounds.standardized());
  return clip.intersection(bounds);
}

void HolderCut::before(const Node& child) {
  passing_ = false;
  if (!deferred_) return;
  // One that draws nothing is clear of anything.
  const bool drawsNothing = child.extents.isEmpty();
  const AffineTransform t = drawsNothing ? AffineTransform{} : toHolder(child);
  if (drawsNothing || clear(child, t) || cutsAlike(child, t)) {
    set(false);
  } else if (passesCutOn(child)) {
    // Its children decide, under a cut of their own: one made out here
    // would be undone out of order by what the child keeps and restores.
    set(false);
    passing_ = true;
  } else {
    set(true);
  }
}

void HolderCut::set(bool on) {
  if (on == on_) return;
  // The clip goes on in the holder's space; the drawing goes on in the
  // transform it had.
  cairo_matrix_t now;
  cairo_get_matrix(cr_, &now);
  if (on) {
    stamp_ = cairo::clipStamp(cr_);
    cairo_save(cr_);
    cairo_set_matrix(cr_, &local_);
    clipToBounds(cr_, *holder_);
  } else {
    cairo_restore(cr_);
    cairo::setClipStamp(cr_, stamp_);
  }
  cairo_set_matrix(cr_, &now);
  on_ = on;
}

}  // namespace gp::render
