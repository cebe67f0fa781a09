/*
 * Paints a rounded tile in the colours of a session status. configure() only stores the status and
 * asks for a redraw.
 */
#include "app/attention/ToastIconTile.h"

#include "app/settings/Status.h"

namespace gp {

ToastIconTile::ToastIconTile(WidgetContext& ctx) : ctx_(ctx) {
  layer()->name = "tile";
  layer()->cornerRadius = kRadius;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = kBorder;
  layer()->masksToBounds = false;
}

void ToastIconTile::configure(SessionStatus status) {
  status_ = status;
  setNeedsDisplay();
}

// Colours are resolved here rather than in configure(), so a later display pass picks up the
// settings in force by then.
void ToastIconTile::updateLayer() {
  layer()->backgroundColor = resolve(Status::tint(status_, ctx_.settings()));
  layer()->borderColor = resolve(Status::accent(status_, ctx_.settings()).withAlpha(kBorderAlpha));
}

}  // namespace gp
