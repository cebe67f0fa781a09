#pragma once
// The layers of the ring styles: built once for a view's bounds B and margin
// m, each style a few shape layers with their keyed animations, all starting
// at the media time `now` (or at their begin times after it). The ring lies on
// the rounded outline of r = B inset by m (corner radius 10); the margin
// holds the glow, the waves and the caption.
//
// Every shape layer covers B (but the corners' brackets, where their glows
// stay apart: each covers its corner), strokes its path without fill and glows in its
// stroke colour (shadow radius 10, no offset); the colours come from the
// accent through the paints. Layers are added to `root` in drawing order and
// named: "ring" (the style's main outline; the corners' brackets, where
// their glows stay apart, are "ring" and "ring1".."ring3", one each),
// "wave0".."wave3" (the ripple's and converge's waves), "steady" (the
// outline under a persistent ring).
#include <memory>

#include "app/focusring/RingPaints.h"
#include "app/settings/AppSettings.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

namespace gp {

class Layer;
class ShapeLayer;

namespace ringlayers {

using RingStyle = AppSettings::RingStyle;

inline constexpr double kCornerRadius = 10;
inline constexpr double kBracketArm = 18;

// How long a view's one-shot animation runs before its owner may take it
// away; infinite for a persistent view.
double lifetime(RingStyle style, bool persistent);

// r = B inset by m.
Rect ringRect(const Rect& bounds, double margin);
// The rounded ring path: r with corner radius 10.
Path ringPath(const Rect& bounds, double margin);
// B inset by 4 with corner radius 16: where the waves reach.
Path outerPath(const Rect& bounds);
// Four L-shaped brackets, one per corner of r, each arm `arm` long.
Path cornerBracketsPath(const Rect& r, double arm);

// A stroked, glowing shape layer over B, painted in the accent.
std::shared_ptr<ShapeLayer> shapeLayer(const Rect& bounds, Path path, double lineWidth,
                                       double shadowOpacity, const DynamicColor& accent,
                                       RingPaints& paints);
// Fades in over the first 5 % to `peak`, holds, fades out over the last 15 %
// and stays invisible (key "fade").
void addFade(Layer& layer, double peak, double duration, double now);

// The quiet outline that stays under a persistent ring ("steady").
void addSteadyBase(Layer& root, const Rect& bounds, double margin, RingStyle style,
                   const DynamicColor& accent, RingPaints& paints, double now);
// The style's animated ring; `off` draws the breath.
void addStyle(Layer& root, const Rect& bounds, double margin, RingStyle style,
              const DynamicColor& accent, RingPaints& paints, double now);

}  // namespace ringlayers
}  // namespace gp
