#include "platform/graphics/KeyframeAnimation.h"

#include <algorithm>

namespace gp {

namespace {
// Whether the animation's own key times serve as they are.
bool keyTimesServe(const KeyframeAnimation& a) {
  const size_t n = a.values.size();
  const bool discrete = a.calculationMode == CalculationMode::Discrete;
  const bool sizeOk = a.keyTimes.size() == n || (discrete && a.keyTimes.size() == n + 1);
  const bool ordered = std::is_sorted(a.keyTimes.begin(), a.keyTimes.end());
  const bool inRange = std::all_of(a.keyTimes.begin(), a.keyTimes.end(), [](double k) { return k >= 0 && k <= 1; });
  return n > 0 && sizeOk && ordered && inRange;
}
}  // namespace

std::vector<double> KeyframeAnimation::effectiveKeyTimes() const {
  size_t n = values.size();
  if (keyTimesServe(*this)) return keyTimes;
  std::vector<double> even(n);
  for (size_t i = 0; i < n; ++i) even[i] = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
  return even;
}

std::optional<AnimationValue> KeyframeAnimation::valueAt(double p, const AnimationValue& base) const {
  size_t n = values.size();
  if (n == 0) return std::nullopt;
  for (const AnimationValue& v : values)
    if (v.index() != base.index()) return std::nullopt;
  if (n == 1) return values[0];
  // Evaluated for every moving layer at every frame: the key times are read
  // in place when they serve.
  std::vector<double> even;
  if (!keyTimesServe(*this)) even = effectiveKeyTimes();
  const std::vector<double>& kt = even.empty() ? keyTimes : even;

  if (calculationMode == CalculationMode::Discrete) {
    // The last key time not after p picks the value; with n + 1 key times the
    // final one only closes the last interval.
    size_t idx = 0;
    for (size_t i = 0; i < std::min(kt.size(), n); ++i)
      if (kt[i] <= p) idx = i;
    return values[idx];
  }

  if (p <= kt.front()) return values.front();
  if (p >= kt.back()) return values.back();
  size_t i = 0;
  while (i + 2 < n && p >= kt[i + 1]) ++i;
  double span = kt[i + 1] - kt[i];
  double s = span > 0 ? (p - kt[i]) / span : 1;

  if (calculationMode == CalculationMode::Cubic) {
    // Catmull–Rom through values[i-1 … i+2], the ends repeated.
    const AnimationValue* pts[4] = {&values[i > 0 ? i - 1 : i], &values[i], &values[i + 1],
                                    &values[i + 2 < n ? i + 2 : i + 1]};
    double s2 = s * s, s3 = s2 * s;
    double w[4] = {(-s3 + 2 * s2 - s) / 2, (3 * s3 - 5 * s2 + 2) / 2, (-3 * s3 + 4 * s2 + s) / 2,
                   (s3 - s2) / 2};
    if (auto r = blendValues(pts, w)) return r;
    return interpolateValues(values[i], values[i + 1], s);
  }

  if (i < timingFunctions.size()) s = timingFunctions[i].evaluate(s);
  return interpolateValues(values[i], values[i + 1], s);
}

}  // namespace gp
