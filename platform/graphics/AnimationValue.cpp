/*
 * Computes weighted sums of values held in a variant. blendValues checks that all values hold the
 * same alternative, switches on its index, and blendKind<T> wraps the result of the matching
 * blendAs back into a variant. interpolateValues uses it with weights 1 − t and t; addValues and
 * subtractValues reach it through combine with weights 1 and ±1, except for transforms, which
 * combine handles part by part. Since the kind check runs first, each blendAs calls std::get
 * without testing and may read v[0].
 */
#include "platform/graphics/AnimationValue.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace gp {
namespace {

using Parts = AffineTransform::Parts;

// Linear algebra over each kind, written once per kind.
template <typename T>
std::optional<T> blendAs(std::span<const AnimationValue* const> v, std::span<const double> w);

// Weights are used as given and need not add up to 1: combine passes 1 and 1, or 1 and −1.
template <>
std::optional<double> blendAs<double>(std::span<const AnimationValue* const> v, std::span<const double> w) {
  double s = 0;
  for (size_t i = 0; i < v.size(); ++i) s += w[i] * std::get<double>(*v[i]);
  return s;
}

template <>
std::optional<Point> blendAs<Point>(std::span<const AnimationValue* const> v, std::span<const double> w) {
  Point s;
  for (size_t i = 0; i < v.size(); ++i) s = s + std::get<Point>(*v[i]) * w[i];
  return s;
}

template <>
std::optional<Size> blendAs<Size>(std::span<const AnimationValue* const> v, std::span<const double> w) {
  Size s;
  for (size_t i = 0; i < v.size(); ++i) {
    const Size& z = std::get<Size>(*v[i]);
    s.width += w[i] * z.width;
    s.height += w[i] * z.height;
  }
  return s;
}

// Origin and size are summed separately and nothing is clamped, so taking a 30 wide rectangle from
// a 10 wide one gives width −20.
template <>
std::optional<Rect> blendAs<Rect>(std::span<const AnimationValue* const> v, std::span<const double> w) {
  Rect s;
  for (size_t i = 0; i < v.size(); ++i) {
    const Rect& r = std::get<Rect>(*v[i]);
    s.origin = s.origin + r.origin * w[i];
    s.size.width += w[i] * r.size.width;
    s.size.height += w[i] * r.size.height;
  }
  return s;
}

Color blendColors(std::span<const Color* const> v, std::span<const double> w) {
  // Alpha has to be zeroed explicitly, because a default Color starts with alpha 1 and that would
  // be added to the sum.
  Color s{0, 0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i) {
    s.r += w[i] * v[i]->r;
    s.g += w[i] * v[i]->g;
    s.b += w[i] * v[i]->b;
    s.a += w[i] * v[i]->a;
  }
  // Clamping waits until the whole sum is known, so a partial sum may leave 0…1 and come back
  // without losing anything.
  auto c = [](double x) { return std::clamp(x, 0.0, 1.0); };
  return {c(s.r), c(s.g), c(s.b), c(s.a)};
}

template <>
std::optional<Color> blendAs<Color>(std::span<const AnimationValue* const> v, std::span<const double> w) {
  // A frame blends two to four colours per animated colour: no heap for them.
  std::array<const Color*, 4> few;
  std::vector<const Color*> many;
  std::span<const Color*> cs = few;
  if (v.size() > few.size()) {
    many.resize(v.size());
    cs = many;
  }
  // Cut to the number of values, since the unused slots of the stack array are never set and
  // blendColors walks the whole span.
  cs = cs.first(v.size());
  for (size_t i = 0; i < v.size(); ++i) cs[i] = &std::get<Color>(*v[i]);
  return blendColors(cs, w);
}

template <>
std::optional<AffineTransform> blendAs<AffineTransform>(std::span<const AnimationValue* const> v,
                                                        std::span<const double> w) {
  // The scales start at 0, not at the identity's 1, because these are sums: weights 0.5 and 0.5
  // over scales 1 and 3 must give 2.
  Parts s{0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i) {
    Parts p = std::get<AffineTransform>(*v[i]).decompose();
    s.translateX += w[i] * p.translateX;
    s.translateY += w[i] * p.translateY;
    s.scaleX += w[i] * p.scaleX;
    s.scaleY += w[i] * p.scaleY;
    // Rotations are summed as plain numbers with no search for the shorter way round: parts 3 and
    // −3 at equal halves give 0.
    s.rotation += w[i] * p.rotation;
    s.shear += w[i] * p.shear;
  }
  return AffineTransform::compose(s);
}

template <>
std::optional<Path> blendAs<Path>(std::span<const AnimationValue* const> v, std::span<const double> w) {
  // Every path is compared with the first before any point is read, because the loops below index
  // all of them by the first one's elements and point counts.
  const Path& first = std::get<Path>(*v[0]);
  for (const AnimationValue* x : v)
    if (!first.sameStructure(std::get<Path>(*x))) return std::nullopt;
  // The copy supplies the element kinds; only its points are overwritten, and the sums read from
  // the inputs, never from the copy.
  Path out = first;
  auto& els = out.mutableElements();
  for (size_t e = 0; e < els.size(); ++e) {
    for (int k = 0; k < els[e].pointCount(); ++k) {
      Point s;
      for (size_t i = 0; i < v.size(); ++i) s = s + std::get<Path>(*v[i]).elements()[e].points[k] * w[i];
      els[e].points[k] = s;
    }
  }
  return out;
}

template <>
std::optional<std::vector<double>> blendAs<std::vector<double>>(std::span<const AnimationValue* const> v,
                                                                std::span<const double> w) {
  size_t n = std::get<std::vector<double>>(*v[0]).size();
  std::vector<double> s(n, 0.0);
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& x = std::get<std::vector<double>>(*v[i]);
    // A length mismatch may show up after some lists were added; the partial sum is simply
    // dropped.
    if (x.size() != n) return std::nullopt;
    for (size_t k = 0; k < n; ++k) s[k] += w[i] * x[k];
  }
  return s;
}

template <>
std::optional<std::vector<Color>> blendAs<std::vector<Color>>(std::span<const AnimationValue* const> v,
                                                              std::span<const double> w) {
  size_t n = std::get<std::vector<Color>>(*v[0]).size();
  for (const AnimationValue* x : v)
    if (std::get<std::vector<Color>>(*x).size() != n) return std::nullopt;
  std::vector<Color> s(n);
  // One pointer list serves every position: all its entries are rewritten for each k before
  // blending.
  std::vector<const Color*> cs(v.size());
  for (size_t k = 0; k < n; ++k) {
    for (size_t i = 0; i < v.size(); ++i) cs[i] = &std::get<std::vector<Color>>(*v[i])[k];
    s[k] = blendColors(cs, w);
  }
  return s;
}

template <typename T>
std::optional<AnimationValue> blendKind(std::span<const AnimationValue* const> v, std::span<const double> w) {
  auto r = blendAs<T>(v, w);
  if (!r) return std::nullopt;
  return AnimationValue(std::move(*r));
}

}  // namespace

std::optional<AnimationValue> blendValues(std::span<const AnimationValue* const> values,
                                          std::span<const double> weights) {
  // An empty list must be refused before values[0] is read, and the counts must match because the
  // blends index the weights by the number of values.
  if (values.empty() || values.size() != weights.size()) return std::nullopt;
  size_t kind = values[0]->index();
  for (const AnimationValue* v : values)
    if (v->index() != kind) return std::nullopt;
  // The case numbers are the positions of the types in the AnimationValue variant. Reordering the
  // variant without changing them would make std::get throw; an alternative added at its end gives
  // none until it has a case here.
  switch (kind) {
    case 0: return blendKind<double>(values, weights);
    case 1: return blendKind<Point>(values, weights);
    case 2: return blendKind<Size>(values, weights);
    case 3: return blendKind<Rect>(values, weights);
    case 4: return blendKind<Color>(values, weights);
    case 5: return blendKind<AffineTransform>(values, weights);
    case 6: return blendKind<Path>(values, weights);
    case 7: return blendKind<std::vector<double>>(values, weights);
    case 8: return blendKind<std::vector<Color>>(values, weights);
  }
  return std::nullopt;
}

AnimationValue interpolateValues(const AnimationValue& from, const AnimationValue& to, double t) {
  if (t == 0) return from;
  if (t == 1) return to;
  // Numbers, the most common by far, without the general blend's
  // dispatching: the same sums in the same order.
  if (const double* a = std::get_if<double>(&from))
    if (const double* b = std::get_if<double>(&to)) {
      double sum = 0;
      sum += (1 - t) * *a;
      sum += t * *b;
      return sum;
    }
  const AnimationValue* v[2] = {&from, &to};
  double w[2] = {1 - t, t};
  if (auto r = blendValues(v, w)) return std::move(*r);
  // Reached when kinds or shapes differ; t = 0.5 itself already gives the end value.
  return t < 0.5 ? from : to;
}

namespace {
// Expects sign to be 1 or −1: it serves as a weight, and for scales it selects between multiplying
// and dividing.
std::optional<AnimationValue> combine(const AnimationValue& a, const AnimationValue& b, double sign) {
  if (a.index() != b.index()) return std::nullopt;
  if (const auto* ta = std::get_if<AffineTransform>(&a)) {
    Parts p = ta->decompose(), q = std::get<AffineTransform>(b).decompose();
    // Scales combine as factors: 3 with 2 gives 6, and subtracting 2 from 6 gives 3 back. A zero
    // factor cannot be divided out, so the scale is then left as it was.
    auto scaleBy = [sign](double s, double k) {
      if (sign > 0) return s * k;
      return k != 0 ? s / k : s;
    };
    p.translateX += sign * q.translateX;
    p.translateY += sign * q.translateY;
    p.scaleX = scaleBy(p.scaleX, q.scaleX);
    p.scaleY = scaleBy(p.scaleY, q.scaleY);
    p.rotation += sign * q.rotation;
    p.shear += sign * q.shear;
    return AnimationValue(AffineTransform::compose(p));
  }
  // Paths are refused here even when their structures match; without this line blendValues would
  // add them point by point.
  if (std::holds_alternative<Path>(a)) return std::nullopt;
  // The remaining kinds are plain sums, with blendValues' own limits: colour components 0.8 and
  // 0.5 add up to 1, not 1.3, and lists must have equal lengths.
  const AnimationValue* v[2] = {&a, &b};
  double w[2] = {1, sign};
  return blendValues(v, w);
}
}  // namespace

std::optional<AnimationValue> addValues(const AnimationValue& a, const AnimationValue& b) {
  return combine(a, b, 1);
}

std::optional<AnimationValue> subtractValues(const AnimationValue& a, const AnimationValue& b) {
  return combine(a, b, -1);
}

}  // namespace gp
