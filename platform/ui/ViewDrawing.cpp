#include <algorithm>
#include <functional>
#include <vector>

#include "platform/foundation/ThreadChecks.h"
#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp {

Appearance View::effectiveAppearance() const {
  for (const View* v = this; v; v = v->superview_) {
    if (v->appearance_) return *v->appearance_;
    if (!v->superview_ && v->host_) return v->host_->appearance();
  }
  return Appearance::Light;
}

void View::setAppearance(std::optional<Appearance> appearance) {
  Appearance before = effectiveAppearance();
  appearance_ = appearance;
  appearanceMayHaveChanged(before);
}

void View::appearanceMayHaveChanged(Appearance before) {
  if (effectiveAppearance() != before) propagateAppearance();
}

void View::propagateAppearance() {
  if (backgroundColor_) layer_->backgroundColor = resolve(*backgroundColor_);
  // Colours are resolved again when the view displays.
  setNeedsDisplay(true);
  viewDidChangeEffectiveAppearance();
  auto subs = subviews_;
  for (auto& sub : subs)
    if (!sub->appearance_) sub->propagateAppearance();
}

void View::setBackgroundColor(std::optional<DynamicColor> color) {
  backgroundColor_ = color;
  layer_->backgroundColor = color ? resolve(*color) : Color::clear();
}

double View::backingScale() const { return host_ ? host_->backingScale() : 2.0; }

void View::setDrawsContent(bool on) {
  drawsContent_ = on;
  if (on) setNeedsDisplay(true);
}

void View::setNeedsDisplay(bool needs) {
  GP_CHECK_OWNER(thread_);
  needsDisplay_ = needs;
  if (needs) notifyNeedsUpdate();
}

void View::displayIfNeeded() {
  GP_CHECK_OWNER(thread_);
  if (hidden_) return;  // drawn when shown again
  if (needsDisplay_) {
    needsDisplay_ = false;
    if (drawsContent_) {
      Size size = bounds_.size;
      if (size.width <= 0 || size.height <= 0) {
        layer_->contents.reset();
      } else {
        double scale = backingScale();
        Image image = Image::drawn(size, scale, [&](Painter& p) {
          // The canvas grows downwards from its top-left corner; unflipped
          // views draw with y upwards from their bottom edge.
          if (!flipped_) {
            p.translate(0, size.height);
            p.scaleBy(1, -1);
          }
          p.translate(-bounds_.origin.x, -bounds_.origin.y);
          draw(p, bounds_);
        });
        layer_->contents = std::make_shared<const Image>(std::move(image));
        layer_->contentsScale = scale;
        layer_->contentsGravity = ContentsGravity::Resize;
      }
    } else {
      updateLayer();
    }
    adaptOwnLayers();
  }
  auto subs = subviews_;
  for (auto& sub : subs) sub->displayIfNeeded();
}

void View::adaptOwnLayers() {
  const Appearance appearance = effectiveAppearance();
  const double scale = backingScale();
  // The layers this view built, not those of its subviews (they display themselves).
  std::vector<const Layer*> ofSubviews;
  ofSubviews.reserve(subviews_.size());
  for (const auto& v : subviews_) ofSubviews.push_back(v->layer_.get());
  std::sort(ofSubviews.begin(), ofSubviews.end());
  std::function<void(Layer&)> visit = [&](Layer& l) {
    for (const auto& sub : l.sublayers()) {
      if (std::binary_search(ofSubviews.begin(), ofSubviews.end(), sub.get())) continue;
      sub->adaptToDisplay(appearance, scale);
      visit(*sub);
    }
  };
  visit(*layer_);
}

template <typename Draw>
void View::drawAsRoot(const Draw& draw) {
  // The root of a host that is up to date has nothing to lay out or display.
  if (!(host_ && host_->rootView() == this && !hidden_ && host_->isUpToDate())) {
    layoutSubtreeIfNeeded();
    bool hidden = hidden_;
    hidden_ = false;
    displayIfNeeded();
    hidden_ = hidden;
  }
  // Rendered as a root: the layer sits at the canvas origin for the moment.
  Point position = layer_->position;
  bool layerHidden = layer_->hidden;
  AffineTransform transform = layer_->transform;
  layer_->position = {layer_->anchorPoint.x * bounds_.size.width, layer_->anchorPoint.y * bounds_.size.height};
  layer_->hidden = false;
  layer_->transform = {};
  draw();
  layer_->position = position;
  layer_->hidden = layerHidden;
  layer_->transform = transform;
}

Image View::snapshot(double t, std::optional<double> scale) {
  Image image;
  drawAsRoot([&] { image = Renderer().render(*layer_, t, bounds_.size, scale.value_or(backingScale())); });
  return image;
}

Rect View::drawInto(Image& target, double t, const Renderer& renderer, AnimationDamage* damage, bool onlyChanged) {
  Rect whole = Rect::make(0, 0, target.width(), target.height());
  Rect drawn = whole;
  drawAsRoot([&] {
    // Noted after layout and display, as the picture will show the tree.
    Rect changed = damage ? damage->update(*layer_, t, target, false, renderer.fonts(), onlyChanged) : whole;
    RenderOptions options;
    // A picture noted in a damage is drawn again at the next frame: the
    // renderer keeps the tree it built and, for frames that only carry
    // animations on, builds anew only what animates.
    options.keepTree = damage != nullptr;
    // The walk made the moving layers' presentations at t: drawn as made.
    if (damage) options.presentations = &damage->presentations();
    if (damage && onlyChanged) {
      drawn = changed;
      if (drawn.isEmpty()) return;
      // Each changed part on its own: what lies between them is not drawn.
      options.regions = damage->rects();
      options.onlyAnimationsChanged = true;
    }
    renderer.renderInto(target, *layer_, t, options);
  });
  return drawn;
}

}  // namespace gp
