#pragma once
// A layer: plain data describing one rectangle of drawing, with ordered
// sublayers, an optional mask and explicit animations. Nothing here draws or
// reads a clock: the renderer draws a tree at a media time, and the
// presentation of a layer at time t is its model values with its animations
// evaluated at t.
//
// Geometry follows the unflipped convention: a layer's bounds are its own
// coordinate space with y growing upwards; `position` is where the anchor
// point of the bounds sits in the superlayer's space, and `transform` turns
// the layer about its anchor point. A layer whose geometry is flipped lays its
// sublayers out with y growing downwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/AnimationValue.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace gp {

enum class LayerKind { Plain, Gradient, Shape, Text };

// Where the contents image goes inside the bounds. Top means the top edge as
// seen on screen.
enum class ContentsGravity {
  Resize, ResizeAspect, ResizeAspectFill, Center,
  Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
};

// The plain properties of every layer, copied as a whole into presentations.
struct LayerProperties {
  std::string name;

  // Geometry.
  Rect bounds;
  Point position;
  Point anchorPoint{0.5, 0.5};
  double zPosition = 0;  // among siblings, higher draws later
  AffineTransform transform;
  bool geometryFlipped = false;

  // Appearance.
  Color backgroundColor = Color::clear();
  double cornerRadius = 0;
  CornerCurve cornerCurve = CornerCurve::Circular;
  CornerMask maskedCorners = kAllCorners;
  bool masksToBounds = false;
  double borderWidth = 0;  // drawn inside the bounds, above the sublayers
  Color borderColor = Color::rgb(0, 0, 0);
  double opacity = 1;
  bool hidden = false;

  // Shadow: the layer's own shape (or shadowPath when set), blurred by
  // shadowRadius and moved by shadowOffset in the layer's space.
  Color shadowColor = Color::rgb(0, 0, 0);
  double shadowOpacity = 0;
  double shadowRadius = 3;
  Size shadowOffset{0, -3};
  std::optional<Path> shadowPath;

  // Contents: an image drawn into the bounds; its pixel size divided by
  // contentsScale gives its size in points for the non-stretching gravities.
  std::shared_ptr<const Image> contents;
  ContentsGravity contentsGravity = ContentsGravity::Resize;
  double contentsScale = 1;
};

class Layer : public LayerProperties, public std::enable_shared_from_this<Layer> {
 public:
  static std::shared_ptr<Layer> create();
  virtual ~Layer() = default;
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  virtual LayerKind kind() const { return LayerKind::Plain; }

  // The bounds as they appear in the superlayer (bounding box when transformed).
  Rect frame() const;
  // Sets the bounds' size and the position so the untransformed layer covers `r`.
  void setFrame(const Rect& r);
  // Local (bounds) coordinates to the superlayer's coordinates.
  AffineTransform transformToSuperlayer() const;
  // Sublayer coordinates to local coordinates (a flip when geometryFlipped).
  AffineTransform sublayerTransform() const;
  // The outline of the bounds with the corner radius, curve and masked corners.
  Path boundsShape() const;

  // The tree.
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  // Each insert first removes the layer from its current superlayer. Null
  // layers, the layer itself and its ancestors are refused.
  bool addSublayer(std::shared_ptr<Layer> layer);
  bool insertSublayer(std::shared_ptr<Layer> layer, size_t index);  // clamped to the end
  bool insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);  // at the bottom when not a sublayer
  bool insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);  // on top when not a sublayer
  bool replaceSublayer(const Layer* old, std::shared_ptr<Layer> replacement);
  void removeFromSuperlayer();
  void removeAllSublayers();
  const std::shared_ptr<Layer>& mask() const { return mask_; }
  void setMask(std::shared_ptr<Layer> mask);
  // The layer this one is the mask of, if any.
  std::shared_ptr<Layer> maskedLayer() const { return maskOwner_.lock(); }
  std::shared_ptr<Layer> sublayerNamed(std::string_view layerName) const;  // direct sublayers
  std::shared_ptr<Layer> findLayer(std::string_view layerName) const;     // any descendant, depth first
  bool isDescendantOf(const Layer& ancestor) const;
  // Counts every change of this layer's sublayers or mask (added, removed,
  // reordered, replaced): whoever kept a picture of the tree knows in one
  // look whether its links are still those it saw.
  uint64_t sublayerChanges() const { return sublayerChanges_; }

  // Animations, in the order added; a key names at most one. An animation
  // whose begin time is 0 begins at `now`.
  void addAnimation(const Animation& animation, std::string key, double now);
  void removeAnimation(std::string_view key);
  void removeAllAnimations();
  const Animation* animation(std::string_view key) const;
  std::shared_ptr<const Animation> sharedAnimation(std::string_view key) const;
  std::vector<std::string> animationKeys() const;
  // Each animation in the order added, without copying keys or pointers:
  // the frame path looks at every animation of every moving layer.
  template <typename F>
  void forEachAnimation(F&& f) const {
    for (const auto& e : animations_) f(*e.animation);
  }
  bool hasAnimations() const { return !animations_.empty(); }
  // How many layers of the subtree (this one, its sublayers and masks, all
  // the way down) have animations: a drawing of a tree that only animates
  // passes by the subtrees where this is 0 without walking them.
  size_t animatedInSubtree() const { return animatedInSubtree_; }
  // The sublayers whose animatedInSubtree() is not 0, in sublayer order:
  // a frame that only carries animations on goes straight down to what
  // moves instead of looking at every sublayer of each layer on the way.
  // The mask is not among them (it is one look away).
  const std::vector<Layer*>& animatedSublayers() const { return animatedSublayers_; }
  // Drops animations that are removed on completion and have ended by `now`;
  // returns how many went.
  size_t removeFinishedAnimations(double now);
  // Counts every change of this layer's animations (one added, replaced or
  // removed): whoever worked out from them how the layer shows over a while
  // knows in one look whether that still holds.
  uint64_t animationChanges() const { return animationChanges_; }

  // Key-path access to the animatable properties ("opacity", "position.x",
  // "transform.scale.y", "bounds.size" …). Unknown paths and values of the
  // wrong kind give none / false.
  virtual std::optional<AnimationValue> value(std::string_view keyPath) const;
  virtual bool setValue(std::string_view keyPath, const AnimationValue& v);

  // This layer's properties at media time t (no sublayers, no animations).
  std::shared_ptr<Layer> presentationCopy(double t) const;
  // The whole subtree (sublayers and masks) at media time t.
  std::shared_ptr<Layer> presentation(double t) const;
  std::optional<AnimationValue> presentationValue(std::string_view keyPath, double t) const;

  // The deepest visible layer under `p` (in the superlayer's space), using
  // model values; none outside.
  std::shared_ptr<Layer> hitTest(Point p);

  // The view that built this layer displays it in `appearance` at `scale`
  // pixels per point. Layers that keep a dynamic colour or draw at a scale
  // of their own follow here; plain data layers ignore it.
  virtual void adaptToDisplay(Appearance /*appearance*/, double /*scale*/) {}

 protected:
  Layer() = default;
  // Copies the properties; tree links and animations are not copied.
  struct CopyTag {};
  Layer(const Layer& other, CopyTag);
  virtual std::shared_ptr<Layer> copyProperties() const;
  // A copy of `of` by its copy constructor, with its count in the same
  // allocation: a moving layer is copied at every frame.
  template <class Kind>
  static std::shared_ptr<Layer> copyInOneAllocation(const Kind& of) {
    struct Copy : Kind {
      explicit Copy(const Kind& from) : Kind(from, CopyTag{}) {}
    };
    return std::make_shared<Copy>(of);
  }

 private:
  struct AnimationEntry {
    std::string key;
    std::shared_ptr<const Animation> animation;
  };
  bool canAdopt(const std::shared_ptr<Layer>& layer) const;
  void adopt(const std::shared_ptr<Layer>& layer, size_t index);
  // Adds `delta` to the count of this layer and of every layer holding it.
  void countAnimated(std::ptrdiff_t delta);
  // After the animations changed (`changed`) or may have: `had` is whether
  // there were any before.
  void noteAnimationsChanged(bool had, bool changed = true);
  // Enters `sub`, a sublayer, in animatedSublayers_ at its place, or takes it out.
  void noteAnimatedSublayer(Layer* sub, bool animated);

  std::weak_ptr<Layer> superlayer_;
  std::weak_ptr<Layer> maskOwner_;  // the layer this one masks
  size_t animatedInSubtree_ = 0;
  uint64_t sublayerChanges_ = 0;
  uint64_t animationChanges_ = 0;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::vector<Layer*> animatedSublayers_;  // owned through sublayers_
  std::shared_ptr<Layer> mask_;
  std::vector<AnimationEntry> animations_;
};

}  // namespace gp
