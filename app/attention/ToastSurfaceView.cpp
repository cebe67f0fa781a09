/*
 * Draws the toast's card through its layer and turns pointer events into the click callback and
 * the close button's fade. The constructor sets the shape once, while updateLayer() supplies the
 * two theme colours. The tracking area is what makes mouseEntered() and mouseExited() arrive, and
 * hitTest() claims the whole card so that presses end in mouseDown() here.
 */
#include "app/attention/ToastSurfaceView.h"

#include "app/settings/Theme.h"
#include "app/widgets/LayerWriter.h"
#include "app/widgets/Surfaces.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/TrackingArea.h"
#include "platform/ui/VisualEffectView.h"

namespace gp {

ToastSurfaceView::ToastSurfaceView(WidgetContext& ctx, const Rect& frame, double radius) : View(frame), ctx_(ctx) {
  layer()->name = "surface";
  layer()->cornerRadius = radius;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  layer()->masksToBounds = true;
  // Decided once, at construction: a later change of material recolours the card through
  // updateLayer() but neither adds nor removes the frost.
  if (Theme::material(ctx.settings()) == ThemeMaterial::frostedGlass) {
    auto frost = std::make_shared<VisualEffectView>();
    frost->layer()->name = "frost";
    frost->setFrame(bounds());
    frost->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
    frost->setMaterial(VisualEffectMaterial::HUDWindow);
    frost->setState(VisualEffectState::Active);
    frost->setBlendingMode(VisualEffectBlending::WithinWindow);
    frost->setMaskImage(roundedMask(radius));
    addSubview(frost);
  }
}

void ToastSurfaceView::updateLayer() {
  layer()->backgroundColor = resolve(Theme::cardFill(ctx_.settings()));
  layer()->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

void ToastSurfaceView::updateTrackingAreas() {
  View::updateTrackingAreas();
  // The area covers the bounds of the moment, so the old one has to go first; otherwise stale
  // areas would pile up and report crossings of former edges.
  if (tracking_) removeTrackingArea(tracking_);
  auto area = std::make_shared<TrackingArea>(bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways);
  tracking_ = area.get();
  addTrackingArea(std::move(area));
}

void ToastSurfaceView::mouseEntered(const Event&) { fadeCloseButton(1); }

void ToastSurfaceView::mouseExited(const Event&) { fadeCloseButton(0); }

void ToastSurfaceView::fadeCloseButton(double alpha) {
  // The button is held weakly and may be gone or never set; then hovering changes nothing.
  auto button = closeButton_.lock();
  if (!button) return;
  {
    LayerWriter writer(ctx_.transactions(), kFade);
    writer.set(button->layer(), keypath::kOpacity, alpha);
  }
  button->setAlpha(alpha);
}

void ToastSurfaceView::mouseDown(const Event&) {
  if (onClick) onClick();
}

void ToastSurfaceView::resetCursorRects() { addCursorRect(bounds(), CursorKind::PointingHand); }

View* ToastSurfaceView::hitTest(Point pointInSuperview) {
  if (isHidden()) return nullptr;
  return bounds().contains(convertFromSuperview(pointInSuperview)) ? this : nullptr;
}

}  // namespace gp
