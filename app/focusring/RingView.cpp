/*
 * Builds a ring's layers once, in the constructor, and afterwards only recolours them. The layer
 * builders share one bounds rectangle and paints_, which updateLayer applies for the view's
 * current appearance. Outline and ring also get the same media time.
 */
#include "app/focusring/RingView.h"

#include <algorithm>

#include "app/focusring/RingCaptionLayers.h"
#include "app/focusring/RingStyleLayers.h"
#include "app/widgets/WidgetContext.h"

namespace gp {

namespace {
// Badge glyphs are drawn at least this sharp, whatever screen shows them.
constexpr double kMinGlyphScale = 2;
}  // namespace

RingView::RingView(WidgetContext& ctx, const Setup& setup)
    : View(setup.frame), lifetime_(ringlayers::lifetime(setup.style, setup.persistent)), icon_(setup.caption.icon) {
  layer()->name = "ringView";
  const Rect b = Rect::ofSize(setup.frame.size);
  const double now = ctx.mediaNow();
  Layer& root = *layer();
  // Layers are drawn in the order added, so the steady outline goes in first to lie under the
  // ring.
  if (setup.persistent) ringlayers::addSteadyBase(root, b, setup.margin, setup.style, setup.accent, paints_, now);
  if (setup.drawRing) ringlayers::addStyle(root, b, setup.margin, setup.style, setup.accent, paints_, now);
  const AppSettings& settings = ctx.settings();
  if (!setup.suppressCaption && settings.captionEnabled() && setup.caption.hasText()) {
    addCaptionLayers(root, b, setup.margin, settings.captionStyle(),
                     CaptionContent{setup.caption, setup.accent, setup.captionPlace}, settings, paints_,
                     std::max(kMinGlyphScale, ctx.largestScreenScale()));
  }
}

double RingView::lifetimeFor(RingStyle style) { return ringlayers::lifetime(style, false); }

// Tests the same settings and text as the constructor but not suppressCaption, so it can be true
// for a view built without its caption.
bool RingView::hasTitlebar(const AppSettings& settings, const RingCaption& caption) {
  return settings.captionEnabled() && settings.captionStyle() == AppSettings::CaptionStyle::titlebar &&
         caption.hasText();
}

void RingView::updateLayer() { paints_.apply(effectiveAppearance()); }

}  // namespace gp
