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

RingView::RingView(WidgetContext& ctx, const Spec& spec)
    : View(spec.frame), lifetime_(ringlayers::lifetime(spec.style, spec.persistent)), icon_(spec.icon) {
  layer()->name = "ringView";
  const Rect b = Rect::ofSize(spec.frame.size);
  const double now = ctx.mediaNow();
  Layer& root = *layer();
  if (spec.persistent) ringlayers::addSteadyBase(root, b, spec.margin, spec.style, spec.accent, paints_, now);
  if (spec.drawRing) ringlayers::addStyle(root, b, spec.margin, spec.style, spec.accent, paints_, now);
  const AppSettings& settings = ctx.settings();
  if (!spec.suppressCaption && settings.captionEnabled() && (!spec.project.empty() || !spec.task.empty())) {
    addCaptionLayers(root, b, spec.margin, settings.captionStyle(),
                     CaptionContent{spec.project, spec.task, spec.icon, spec.accent}, settings, paints_,
                     std::max(kMinGlyphScale, ctx.largestScreenScale()));
  }
}

double RingView::lifetimeFor(RingStyle style) { return ringlayers::lifetime(style, false); }

bool RingView::hasTitlebar(const AppSettings& settings, const std::string& project, const std::string& task) {
  return settings.captionEnabled() && settings.captionStyle() == AppSettings::CaptionStyle::titlebar &&
         (!project.empty() || !task.empty());
}

void RingView::updateLayer() { paints_.apply(effectiveAppearance()); }

}  // namespace gp
