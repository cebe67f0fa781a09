/*
 * Builds the layers and animations of each ring style under a given root layer. addStyle picks a
 * builder, which makes its strokes with shapeLayer, times their animations from the `now` passed
 * in and adds them to the root; addSteadyBase adds a stroke that stays. The strokes get their
 * colour when the RingPaints they are noted in is applied, not here. lifetime() tells how long a
 * style runs, and its figures must stay above the end of that style's animations.
 */
#include "app/focusring/RingStyleLayers.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp::ringlayers {

namespace {

// The perimeter of the rounded ring path is the rectangle's less what the
// four rounded corners cut off: (8 − 2π) × the radius.
constexpr double kCornerShortfall = 17.168146928204138;

// Keeps the last keyframe in force after the run. Without it a ring that faded to 0 would fall
// back to its layer's own opacity and show again.
KeyframeAnimation held(KeyframeAnimation a) {
  a.fillMode = FillMode::Forwards;
  a.removedOnCompletion = false;
  return a;
}

void buildBreath(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
                 double now) {
  auto ring = shapeLayer(b, ringPath(b, m), 3.5, 0.9, accent, paints);
  root.addSublayer(ring);
  // The ring snaps inwards from a larger outline, then breathes twice and goes.
  BasicAnimation snap = anim::basic(keypath::kPath, Path::roundedRect(b.insetBy(0.3 * m, 0.3 * m), 14),
                                    ring->path, 0.22);
  snap.timingFunction = TimingFunction::easeOut();
  ring->addAnimation(snap, "snap", now);
  KeyframeAnimation pulse =
      held(anim::keyframes(keypath::kOpacity, {1, 0.45, 1, 0.45, 1, 0}, {0, 0.2, 0.4, 0.6, 0.8, 1}, 3.5));
  // Five curves for six keys: one for each gap between neighbours.
  pulse.timingFunctions.assign(5, TimingFunction::easeInEaseOut());
  // Starts after the 0.22 s snap has ended and finishes at 0.25 + 3.5 = 3.75 s, within the 3.85 s
  // that lifetime() gives this style.
  pulse.beginTime = now + 0.25;
  pulse.framesPerSecond = anim::kRingFadeFrames;
  ring->addAnimation(pulse, "pulse", now);
}

// Waves that run between two paths, each a second stroke that shows only
// while its run lasts.
struct Waves {
  int count;
  Path from, to;
  double widthFrom, widthTo;
  // Paired by index, so both need the same length.
  std::vector<double> opacities, keyTimes;
  // In seconds: wave i starts firstBegin + i × spacing after now.
  double duration, firstBegin, spacing;
  TimingFunction timing;
};

void addWaves(Layer& root, const Rect& b, const Waves& w, const DynamicColor& accent, RingPaints& paints,
              double now) {
  for (int i = 0; i < w.count; ++i) {
    auto wave = shapeLayer(b, w.from, w.widthFrom, 0, accent, paints);
    wave->name = "wave" + std::to_string(i);
    // The group is not held, so this value hides the wave both before its start and after its end.
    wave->opacity = 0;
    AnimationGroup group;
    group.add(anim::basic(keypath::kPath, w.from, w.to));
    group.add(anim::basic(keypath::kLineWidth, w.widthFrom, w.widthTo));
    group.add(anim::keyframes(keypath::kOpacity, w.opacities, w.keyTimes));
    group.duration = w.duration;
    // For ripple the four waves start at 0.1, 0.8, 1.5 and 2.2 s; the last ends at 3.3 s, before
    // the ring's own fade is over at 3.5 s.
    group.beginTime = now + w.firstBegin + w.spacing * i;
    group.timingFunction = w.timing;
    wave->addAnimation(group, "wave", now);
    root.addSublayer(wave);
  }
}

void buildRipple(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
                 double now) {
  auto ring = shapeLayer(b, ringPath(b, m), 3.0, 0.8, accent, paints);
  addFade(*ring, 1.0, 3.5, now);
  root.addSublayer(ring);
  addWaves(root, b,
           Waves{4, ringPath(b, m), outerPath(b), 2.5, 0.5, {0.85, 0.85, 0}, {0, 0.15, 1}, 1.1, 0.1, 0.7,
                 TimingFunction::easeOut()},
           accent, paints, now);
}

void buildSweep(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
                double now) {
  const Rect r = ringRect(b, m);
  // A ring of 400 by 300 gives 1400 − 17.17 = 1382.83, so about 304.2 are lit and 1078.6 dark. The
  // two dashes add up to the perimeter, which leaves a single arc on the outline.
  const double perimeter = 2 * (r.width() + r.height()) - kCornerShortfall;
  auto ring = shapeLayer(b, ringPath(b, m), 4.0, 1.0, accent, paints);
  ring->lineCap = LineCap::Round;
  ring->lineDashPattern = {0.22 * perimeter, 0.78 * perimeter};  // one lit arc
  addFade(*ring, 1.0, 3.6, now);
  BasicAnimation orbit{keypath::kLineDashPhase};
  // One whole perimeter per 1.2 s run, so each lap ends where the next begins without a jump.
  // Three laps take 3.6 s, as long as the fade.
  orbit.by = -perimeter;
  orbit.duration = 1.2;
  orbit.repeatCount = 3;
  ring->addAnimation(orbit, "orbit", now);
  root.addSublayer(ring);
}

// One corner's bracket: its corner, and the directions its two arms go.
struct Bracket {
  Point corner;
  double dx, dy;
};

// Whether the corners' glows stay apart around r, so that each bracket may
// be a layer of its own: then a frame that blinks them redraws the four
// corners, not the whole band around the window, and the picture is the
// same (glows that never meet are the same drawn one by one or together).
bool bracketsApart(const Rect& r, double lineWidth) {
  // The reach of a glowing line: half the line (its round caps too), one and
  // a half glow radii and a point for soft edges, each side.
  const double reach = lineWidth / 2 + 1.5 * 10 + 1;
  // The gap between two arm ends on the shorter side must hold both glows and 2 points to spare. A
  // line of 4 reaches 2 + 15 + 1 = 18, so the gap has to exceed 38. The 10 in the reach is the
  // shadowRadius set in shapeLayer; change them together.
  return std::min(r.width(), r.height()) - 2 * kBracketArm > 2 * reach + 2;
}

// Shared by the one-layer and the four-layer form, so that both blink alike. The dips to 0.3 come
// at 0.42 × 3.2 = 1.34 s and 0.66 × 3.2 = 2.11 s.
void cornerLooks(ShapeLayer& ring, double now) {
  ring.lineCap = LineCap::Round;
  ring.lineJoin = LineJoin::Round;
  KeyframeAnimation blink = held(anim::keyframes(keypath::kOpacity, {0, 1, 1, 0.3, 1, 0.3, 1, 0},
                                                 {0, 0.08, 0.3, 0.42, 0.54, 0.66, 0.8, 1}, 3.2));
  ring.addAnimation(anim::atRate(blink, anim::kRingFadeFrames), "blink", now);
}

// Keeps the length and curve of the scale and the move in one place: if they differed, the
// brackets would leave the path of a ring scaled as a whole.
BasicAnimation cornerSnap(AnimationValue from, AnimationValue to, const char* key) {
  BasicAnimation snap = anim::basic(key, std::move(from), std::move(to), 0.3);
  snap.timingFunction = TimingFunction::easeOut();
  return snap;
}

void buildCorners(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
                  double now) {
  constexpr double kLine = 4.0, kSnapFrom = 1.25;
  const Rect r = ringRect(b, m);
  if (!bracketsApart(r, kLine)) {
    auto ring = shapeLayer(b, cornerBracketsPath(r, kBracketArm), kLine, 0.9, accent, paints);
    ring->addAnimation(cornerSnap(kSnapFrom, 1.0, keypath::kTransformScale), "snap", now);
    cornerLooks(*ring, now);
    root.addSublayer(ring);
    return;
  }
  // Each bracket on a layer of its own size, snapping in from where the
  // whole ring scaled about its middle puts it: the layer's own scale and a
  // move of its middle, on the same curve.
  const double a = kBracketArm;
  // The ring is inset equally on all sides, so the middle of the bounds is also the middle of the
  // ring.
  const Point middle{b.midX(), b.midY()};
  const Bracket brackets[] = {{{r.minX(), r.minY()}, 1, 1},
                              {{r.maxX(), r.minY()}, -1, 1},
                              {{r.maxX(), r.maxY()}, -1, -1},
                              {{r.minX(), r.maxY()}, 1, -1}};
  for (size_t i = 0; i < std::size(brackets); ++i) {
    const Bracket& k = brackets[i];
    // The square lies on the inner side of its corner. With a corner at x = 400, dx = −1 and an
    // arm of 20, it starts at min(400, 380) = 380, and the corner is at x = 20 within it.
    const Rect frame = Rect::make(std::min(k.corner.x, k.corner.x + k.dx * a),
                                  std::min(k.corner.y, k.corner.y + k.dy * a), a, a);
    const Point c{k.corner.x - frame.minX(), k.corner.y - frame.minY()};
    Path path;
    path.moveTo({c.x + k.dx * a, c.y}).lineTo(c).lineTo({c.x, c.y + k.dy * a});
    auto ring = shapeLayer(frame, std::move(path), kLine, 0.9, accent, paints);
    // The first bracket keeps the name "ring" from shapeLayer; the others become ring1 to ring3.
    if (i > 0) ring->name = "ring" + std::to_string(i);
    const Point at = ring->position;
    // With the middle at (200, 150) and a bracket at (390, 10), the move starts at (437.5, −25), a
    // quarter further out.
    const Point from{middle.x + kSnapFrom * (at.x - middle.x), middle.y + kSnapFrom * (at.y - middle.y)};
    ring->addAnimation(cornerSnap(kSnapFrom, 1.0, keypath::kTransformScale), "snap", now);
    ring->addAnimation(cornerSnap(from, at, keypath::kPosition), "snapMove", now);
    cornerLooks(*ring, now);
    root.addSublayer(ring);
  }
}

// The counterpart of ripple: waves run inwards and thicken while the ring gains opacity. The last
// wave lands at 1.3 + 0.9 = 2.2 s, when the ring is at full opacity (2.04 to 2.89 s).
void buildConverge(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
                   double now) {
  auto ring = shapeLayer(b, ringPath(b, m), 3.0, 0.8, accent, paints);
  KeyframeAnimation rise =
      held(anim::keyframes(keypath::kOpacity, {0, 0.35, 0.7, 1, 1, 0}, {0, 0.2, 0.4, 0.6, 0.85, 1}, 3.4));
  ring->addAnimation(anim::atRate(rise, anim::kRingFadeFrames), "rise", now);
  root.addSublayer(ring);
  addWaves(root, b,
           Waves{3, outerPath(b), ringPath(b, m), 1.5, 3.0, {0, 0.85, 0}, {0, 0.8, 1}, 0.9, 0.1, 0.6,
                 TimingFunction::easeIn()},
           accent, paints, now);
}

void buildNeon(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
               double now) {
  auto ring = shapeLayer(b, ringPath(b, m), 3.5, 1.0, accent, paints);
  // Wider than the 10 that shapeLayer sets.
  ring->shadowRadius = 12;
  // The closest keys are 0.03 × 3.4 = 0.10 s apart. Unlike the other styles' fades, this one is
  // given no frame rate here.
  ring->addAnimation(held(anim::keyframes(keypath::kOpacity, {0, 1, 0.15, 0.9, 0.1, 1, 0.45, 1, 1, 0},
                                          {0, 0.03, 0.06, 0.1, 0.14, 0.19, 0.24, 0.3, 0.85, 1}, 3.4)),
                     "flicker", now);
  root.addSublayer(ring);
}

void buildAnts(Layer& root, const Rect& b, double m, const DynamicColor& accent, RingPaints& paints,
               double now) {
  auto ring = shapeLayer(b, ringPath(b, m), 3.0, 0.6, accent, paints);
  ring->lineDashPattern = {12, 7};
  addFade(*ring, 0.95, 3.2, now);
  BasicAnimation march{keypath::kLineDashPhase};
  // One period is 12 + 7 = 19, so the march covers whole periods and lasts exactly as long as the
  // fade.
  march.by = -190.0;  // ten dash periods
  march.duration = 3.2;
  ring->addAnimation(march, "march", now);
  root.addSublayer(ring);
}

}  // namespace

// Each figure lies 0.1 to 0.2 s above the end of its style's animations, such as 3.6 for ripple's
// 3.5 s fade. Lengthen both together, or the ring may be cut off before it has faded.
double lifetime(RingStyle style, bool persistent) {
  if (persistent) return std::numeric_limits<double>::infinity();
  switch (style) {
    case RingStyle::ripple: return 3.6;
    case RingStyle::sweep: return 3.8;
    case RingStyle::corners: return 3.4;
    case RingStyle::converge: return 3.6;
    case RingStyle::neon: return 3.6;
    case RingStyle::ants: return 3.4;
    // Off counts as breath, as it does in addStyle, so that time and picture agree.
    case RingStyle::off:
    case RingStyle::breath: break;
  }
  return 3.85;
}

Rect ringRect(const Rect& bounds, double margin) { return bounds.insetBy(margin, margin); }

Path ringPath(const Rect& bounds, double margin) {
  return Path::roundedRect(ringRect(bounds, margin), kCornerRadius);
}

// The inset is a fixed 4, whatever the margin. Ripple's waves end on this outline and converge's
// start from it.
Path outerPath(const Rect& bounds) { return Path::roundedRect(bounds.insetBy(4, 4), 16); }

// Four open strokes, each drawn from one arm's end through the corner to the other's, so that the
// line join falls on the corner. Arms of half a side or more would meet.
Path cornerBracketsPath(const Rect& r, double a) {
  const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
  Path p;
  p.moveTo({x0 + a, y0}).lineTo({x0, y0}).lineTo({x0, y0 + a});
  p.moveTo({x1 - a, y0}).lineTo({x1, y0}).lineTo({x1, y0 + a});
  p.moveTo({x1 - a, y1}).lineTo({x1, y1}).lineTo({x1, y1 - a});
  p.moveTo({x0 + a, y1}).lineTo({x0, y1}).lineTo({x0, y1 - a});
  return p;
}

// The common base of all strokes here. Callers change the name, dashes or glow radius afterwards;
// the frame is set already, so the position can be read from the result.
std::shared_ptr<ShapeLayer> shapeLayer(const Rect& bounds, Path path, double lineWidth, double shadowOpacity,
                                       const DynamicColor& accent, RingPaints& paints) {
  auto s = ShapeLayer::create();
  s->name = "ring";
  s->setFrame(bounds);
  s->path = std::move(path);
  s->fillColor = Color::clear();
  s->lineWidth = lineWidth;
  s->shadowOpacity = shadowOpacity;
  s->shadowRadius = 10;
  s->shadowOffset = {0, 0};
  // Stroke and glow are noted even where shadowOpacity is 0, as for waves, which then show no
  // glow.
  paints.strokeAndGlow(s, accent);
  return s;
}

// Reaches the peak after 5 % of the time and leaves it at 85 %: for 3.5 s, at 0.175 s and 2.975 s.
void addFade(Layer& layer, double peak, double duration, double now) {
  KeyframeAnimation fade = held(anim::keyframes(keypath::kOpacity, {0, peak, peak, 0}, {0, 0.05, 0.85, 1}, duration));
  layer.addAnimation(anim::atRate(fade, anim::kRingFadeFrames), "fade", now);
}

void addSteadyBase(Layer& root, const Rect& b, double m, RingStyle style, const DynamicColor& accent,
                   RingPaints& paints, double now) {
  std::shared_ptr<ShapeLayer> steady;
  switch (style) {
    case RingStyle::ants:
      steady = shapeLayer(b, ringPath(b, m), 2.5, 0.5, accent, paints);
      // The same dashes as the marching ants, but without an animation of their phase they stand
      // still.
      steady->lineDashPattern = {12, 7};
      break;
    case RingStyle::corners:
      steady = shapeLayer(b, cornerBracketsPath(ringRect(b, m), kBracketArm), 3.0, 0.55, accent, paints);
      steady->lineCap = LineCap::Round;
      steady->lineJoin = LineJoin::Round;
      break;
    default: steady = shapeLayer(b, ringPath(b, m), 2.5, 0.6, accent, paints); break;
  }
  steady->name = "steady";
  steady->shadowRadius = 8;
  // Equal to the end value of the fade-in below, so the stroke stays at 0.8 once that animation is
  // gone and needs no held().
  steady->opacity = 0.8;
  steady->addAnimation(anim::basic(keypath::kOpacity, 0.0, 0.8, 0.4), "steadyIn", now);
  root.addSublayer(steady);
}

// Adds to the root without removing what is there, so a steady base and a style can share it.
void addStyle(Layer& root, const Rect& b, double m, RingStyle style, const DynamicColor& accent,
              RingPaints& paints, double now) {
  switch (style) {
    case RingStyle::ripple: buildRipple(root, b, m, accent, paints, now); return;
    case RingStyle::sweep: buildSweep(root, b, m, accent, paints, now); return;
    case RingStyle::corners: buildCorners(root, b, m, accent, paints, now); return;
    case RingStyle::converge: buildConverge(root, b, m, accent, paints, now); return;
    case RingStyle::neon: buildNeon(root, b, m, accent, paints, now); return;
    case RingStyle::ants: buildAnts(root, b, m, accent, paints, now); return;
    case RingStyle::off:
    case RingStyle::breath: break;
  }
  buildBreath(root, b, m, accent, paints, now);
}

}  // namespace gp::ringlayers
