#pragma once
// A rectangle of the interface: it has a frame in its superview's
// coordinates, a bounds rectangle that is its own coordinate space (y grows
// upwards unless the view is flipped), ordered subviews, and a layer that
// shows it. Views lay out by frames and autoresizing masks or by
// constraints, draw into their layer's contents or configure sublayers,
// convert points, answer hit tests, and receive events as responders.
//
// Views are always held by std::shared_ptr (make them with std::make_shared);
// a superview owns its subviews. Main thread only: the entry points check
// that they run on the thread that made the view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ThreadChecks.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/LayoutItem.h"
#include "platform/ui/LayoutPriority.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

class Painter;
class Renderer;
class AnimationDamage;
class ViewHost;
class LayoutEngine;
class LayoutGuide;
class GestureRecognizer;
class Menu;  // defined with the menus; views only pass it along

// How a view's frame follows its superview's size when it is laid out by frames.
using AutoresizingMask = unsigned;
namespace autoresizing {
inline constexpr AutoresizingMask kNone = 0;
inline constexpr AutoresizingMask kMinXMargin = 1;
inline constexpr AutoresizingMask kWidthSizable = 2;
inline constexpr AutoresizingMask kMaxXMargin = 4;
inline constexpr AutoresizingMask kMinYMargin = 8;
inline constexpr AutoresizingMask kHeightSizable = 16;
inline constexpr AutoresizingMask kMaxYMargin = 32;
}  // namespace autoresizing

// An intrinsic size component meaning "none on this axis".
inline constexpr double kNoIntrinsicMetric = -1;

struct CursorRect {
  Rect rect;  // in the view's coordinates
  CursorKind cursor = CursorKind::Arrow;
};

class View : public Responder, public LayoutItem, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  ~View() override;

  // ---- The tree (View.cpp) ----
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  enum class Ordering { Above, Below };
  // Adding a view takes it from its old superview first; adding an existing
  // subview again only moves it to the top.
  void addSubview(std::shared_ptr<View> view);
  void addSubview(std::shared_ptr<View> view, Ordering ordering, const View* relativeTo);
  // Constraints that relate this subtree to views outside it are deactivated.
  void removeFromSuperview();
  bool isDescendantOf(const View& ancestor) const;  // true for the view itself
  View* ancestorSharedWith(const View& other);
  View* rootView();  // the topmost ancestor (this view when it has no superview)
  ViewHost* host() const { return host_; }

  virtual void viewWillMoveToHost(ViewHost*) {}
  virtual void viewDidMoveToHost() {}
  virtual void viewDidMoveToSuperview() {}
  virtual void didAddSubview(View&) {}
  virtual void willRemoveSubview(View&) {}

  // ---- Identity (View.cpp) ----
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string id) { identifier_ = std::move(id); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // Depth-first, this view included.
  View* viewWithIdentifier(std::string_view id);
  View* viewWithTag(int tag);

  // ---- Geometry (ViewGeometry.cpp) ----
  Rect frame() const { return frame_; }
  void setFrame(const Rect& frame);
  void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
  void setFrameSize(Size size) { setFrame({frame_.origin, size}); }
  Rect bounds() const { return bounds_; }
  void setBoundsOrigin(Point origin);
  bool isFlipped() const { return flipped_; }
  void setFlipped(bool flipped);
  // Hooks called after the frame or the bounds changed.
  virtual void frameDidChange(const Rect& /*oldFrame*/) {}
  virtual void boundsDidChange(const Rect& /*oldBounds*/) {}
  // Called on the superview after a subview's frame changed (once the
  // subview's own hooks have run).
  virtual void subviewFrameDidChange(View& /*subview*/) {}

  void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  // Applies the subviews' masks after this view's size changed from oldSize.
  virtual void resizeSubviews(Size oldSize);
  virtual void resizeWithOldSuperviewSize(Size oldSuperviewSize);

  // Conversions between this view's coordinates and another view's in the
  // same host or tree; a null view means the host's coordinates.
  Point convertPointTo(Point p, const View* to) const;
  // One step: between this view's coordinates and its superview's (the
  // host's for a root).
  Point convertToSuperview(Point p) const;
  Point convertFromSuperview(Point q) const;
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRectTo(const Rect& r, const View* to) const;
  Rect convertRectFrom(const Rect& r, const View* from) const;
  // Screen coordinates (origin at the primary screen's bottom-left, y up);
  // without a host the host's coordinates are returned.
  Point convertPointToScreen(Point p) const;
  Rect convertRectToScreen(const Rect& r) const;
  Point convertPointFromScreen(Point p) const;
  // The part of the bounds not clipped away by the ancestors' bounds.
  Rect visibleRect() const;

  // ---- Visibility ----
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  // Called on a superview when one of its subviews is hidden or shown.
  virtual void subviewDidChangeHidden(View&) {}

  // ---- Layer, appearance, drawing (ViewDrawing.cpp) ----
  const std::shared_ptr<Layer>& layer() const { return layer_; }
  std::optional<Appearance> appearance() const { return appearance_; }
  void setAppearance(std::optional<Appearance> appearance);
  // Its own, else its superview's, else its host's, else light.
  Appearance effectiveAppearance() const;
  virtual void viewDidChangeEffectiveAppearance() {}
  Color resolve(const DynamicColor& color) const { return color.resolve(effectiveAppearance()); }
  // A fill for the layer, resolved again whenever the appearance changes.
  void setBackgroundColor(std::optional<DynamicColor> color);
  std::optional<DynamicColor> backgroundColor() const { return backgroundColor_; }

  // Pixels per point for drawing: the host's, else 2.
  double backingScale() const;
  // Marks the view's look as out of date: the display cycle calls
  // updateLayer() (or draw()) at its next turn, after layout. Changes of
  // size, appearance, backing scale and host mark it by themselves.
  void setNeedsDisplay(bool needs = true);
  bool needsDisplay() const { return needsDisplay_; }
  // Redraws this subtree where needed: draw() into the layer's contents for
  // views that draw, updateLayer() for the others. Then every layer the view
  // built itself (its sublayers that are not its subviews') hears the
  // appearance and scale it is displayed in (Layer::adaptToDisplay).
  void displayIfNeeded();
  // Paints the view in its own coordinates; only called for views that
  // said so (setDrawsContent).
  virtual void draw(Painter& /*painter*/, const Rect& /*dirtyRect*/) {}
  // Makes the layer tree show the view's values: resolves colours for
  // effectiveAppearance(), draws images at backingScale(), places sublayers
  // in bounds(). The one place a layer-backed view writes its layers.
  virtual void updateLayer() {}
  // The view and its subviews as they look at media time `t`, laid out
  // and drawn first; scale defaults to backingScale().
  Image snapshot(double t = 0, std::optional<double> scale = {});
  // The same drawn over `target` (its size and scale give the canvas) by a
  // renderer the caller keeps, so its caches last from frame to frame.
  // With `damage`, the picture is noted there; with `onlyChanged` too, only
  // where it differs from the last one noted is cleared and drawn anew.
  // Returns the region drawn, in target pixels (rows from the top).
  Rect drawInto(Image& target, double t, const Renderer& renderer, AnimationDamage* damage = nullptr,
                bool onlyChanged = false);

  // ---- Layout (ViewLayout.cpp) ----
  void setNeedsLayout(bool needs = true);
  bool needsLayout() const { return needsLayout_; }
  // Places the subviews; the default places those laid out by constraints.
  // Overrides call it first.
  virtual void layout();
  // Solves the constraints and runs layout() wherever it is needed in this
  // subtree, repeating while a pass changes constraints again.
  void layoutSubtreeIfNeeded();
  void setNeedsUpdateConstraints(bool needs = true);
  virtual void updateConstraints() {}

  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool on);
  virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
  void invalidateIntrinsicContentSize();
  double contentHuggingPriority(LayoutAxis axis) const;
  void setContentHuggingPriority(double p, LayoutAxis axis);
  double contentCompressionResistancePriority(LayoutAxis axis) const;
  void setContentCompressionResistancePriority(double p, LayoutAxis axis);
  // Distances of the text baselines from the top and bottom edges; views
  // without text use their edges.
  virtual double firstBaselineOffsetFromTop() const { return 0; }
  virtual double lastBaselineOffsetFromBottom() const { return 0; }
  // The smallest size that satisfies the constraints inside this view
  // (its intrinsic size when it has none).
  Size fittingSize();
  // The active constraints installed on this view.
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return installed_; }
  void addLayoutGuide(std::shared_ptr<LayoutGuide> guide);
  void removeLayoutGuide(const LayoutGuide* guide);
  const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return guides_; }
  // Required constraints the last solve had to leave out, for diagnostics.
  std::vector<std::shared_ptr<LayoutConstraint>> unsatisfiableConstraints();

  // LayoutItem
  View* parentView() const override { return superview_; }
  View* itemView() override { return this; }

  // ---- Input (ViewInput.cpp) ----
  // The deepest visible view under `point` (in the superview's coordinates),
  // this one included; none outside the bounds.
  virtual View* hitTest(Point pointInSuperview);
  // Whether a click that activates the host also reaches this view.
  virtual bool acceptsFirstMouse(const Event&) const { return false; }
  Responder* nextResponder() const override;
  // The context menu for a secondary click; the default is menu().
  virtual std::shared_ptr<Menu> menuForEvent(const Event& e);
  const std::shared_ptr<Menu>& menu() const { return menu_; }
  void setMenu(std::shared_ptr<Menu> menu) { menu_ = std::move(menu); }
  // Shows the context menu through the host when there is one.
  void rightMouseDown(const Event& e) override;
  // Offers the key to the visible subviews, front to back.
  bool performKeyEquivalent(const Event& e) override;

  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  void addTrackingArea(std::shared_ptr<TrackingArea> area);
  void removeTrackingArea(const TrackingArea* area);
  const std::vector<std::shared_ptr<TrackingArea>>& trackingAreas() const { return trackingAreas_; }
  // Called when the view's geometry in its host may have changed, so areas
  // tied to old rectangles can be replaced.
  virtual void updateTrackingAreas() {}

  // Cursor rectangles are gathered lazily: after invalidateCursorRects() the
  // host calls resetCursorRects(), which adds them again.
  virtual void resetCursorRects() {}
  void addCursorRect(const Rect& rect, CursorKind cursor);
  void discardCursorRects() { cursorRects_.clear(); }
  const std::vector<CursorRect>& cursorRects() const { return cursorRects_; }
  void invalidateCursorRects();

  const std::optional<std::string>& toolTip() const { return toolTip_; }
  void setToolTip(std::optional<std::string> text) { toolTip_ = std::move(text); }

 protected:
  // A view whose layer is of a special kind (text, gradient, shape).
  View(std::shared_ptr<Layer> layer, const Rect& frame);
  // Declares that draw() paints this view; call in the constructor.
  void setDrawsContent(bool on);

 private:
  // Lays out and displays the tree, then runs `draw` with the layer at the
  // canvas origin as a root. Defined beside its callers: `draw` is called
  // in place, never stored, so no std::function (a heap block a frame) is made.
  template <typename Draw>
  void drawAsRoot(const Draw& draw);
  friend class ViewHost;
  friend class LayoutEngine;
  friend class LayoutConstraint;

  void attach(std::shared_ptr<View> view, size_t index);
  void setHost(ViewHost* host);
  void placeLayer(size_t index);
  void syncLayerGeometry();
  void syncLayerOrientation();
  void appearanceMayHaveChanged(Appearance before);
  void propagateAppearance();
  void notifyNeedsUpdate();
  void adaptOwnLayers();
  void deactivateCrossingConstraints(View& subtree);
  LayoutEngine* engine();
  LayoutEngine* ensureEngine();
  void layoutPass();
  void applySolvedFrames(LayoutEngine& engine);
  void updateConstraintsForSubtree();
  bool treeNeedsEngine() const;

  View* superview_ = nullptr;
  ViewHost* host_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::shared_ptr<Layer> layer_;

  Rect frame_;
  Rect bounds_;
  bool flipped_ = false;
  AutoresizingMask autoresizingMask_ = autoresizing::kNone;
  bool autoresizesSubviews_ = true;

  bool hidden_ = false;
  double alpha_ = 1;
  std::optional<Appearance> appearance_;
  std::optional<DynamicColor> backgroundColor_;
  bool drawsContent_ = false;
  bool needsDisplay_ = true;  // a new view displays before it is first seen
  bool needsLayout_ = false;
  bool needsUpdateConstraints_ = false;

  bool translatesMask_ = true;
  double hugging_[2] = {priority::kDefaultLow, priority::kDefaultLow};
  double compression_[2] = {priority::kDefaultHigh, priority::kDefaultHigh};
  std::vector<std::shared_ptr<LayoutConstraint>> installed_;
  std::vector<std::shared_ptr<LayoutGuide>> guides_;
  std::unique_ptr<LayoutEngine> engine_;  // only on a root that uses constraints

  std::shared_ptr<Menu> menu_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::vector<std::shared_ptr<TrackingArea>> trackingAreas_;
  std::vector<CursorRect> cursorRects_;
  bool cursorRectsValid_ = false;
  std::optional<std::string> toolTip_;
  std::string identifier_;
  int tag_ = 0;
  ThreadAffinity thread_;  // views live on the thread that made them: the main thread
};

}  // namespace gp
