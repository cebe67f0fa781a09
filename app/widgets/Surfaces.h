#pragma once
// The themed surfaces under windows, popovers and toasts: a frosted pane or
// a bare rounded one depending on the theme's material, the rounded mask
// image of frosted panes, and the opaque base pane filled with the theme's
// base colour.
#include <memory>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

namespace gp {

// A black rounded rectangle of (2r + 1) points square with cap insets of r
// on every side and a tiled middle: stretched over any size it keeps
// corners of radius r.
std::shared_ptr<const Image> roundedMask(double radius, double scale = 2);

// Frosted glass: a visual-effect view of that material blended within the
// window, always active, clipped to its rounded corners and, with a radius,
// masked by roundedMask(radius). Clay: a plain view with rounded corners and
// nothing else.
std::shared_ptr<View> surfacePane(const AppSettings& settings, VisualEffectMaterial material, double radius);

// The solid base under the window, popover and toast surfaces.
class OpaquePane : public View {
 public:
  OpaquePane(const AppSettings& settings, double radius);
};

}  // namespace gp
