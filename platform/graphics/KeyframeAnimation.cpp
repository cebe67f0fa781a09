#include "platform/graphics/KeyframeAnimation.h"

#include <algorithm>
#include <limits>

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

std::optional<Animation::Stretch> KeyframeAnimation::steadyProgress(double p) const {
  constexpr double kForever = std::numeric_limits<double>::infinity();
  const size_t n = values.size();
  if (n <= 1) return Stretch{-kForever, kForever};
  std::vector<double> even;
  if (!keyTimesServe(*this)) even = effectiveKeyTimes();
  const std::vector<double>& kt = even.empty() ? keyTimes : even;

  if (calculationMode == CalculationMode::Discrete) {
    // Each value holds from its key time to the next one that differs.
    const size_t m = std::min(kt.size(), n);
    size_t idx = 0;
    for (size_t i = 0; i < m; ++i)
      if (kt[i] <= p) idx = i;
    Stretch held{-kForever, kForever};
    for (size_t k = idx + 1; k < m; ++k)
      if (values[k] != values[idx]) {
        held.until = kt[k];
        break;
      }
    for (size_t k = idx; k > 0; --k)
      if (values[k - 1] != values[idx]) {
        held.from = kt[k];
        break;
      }
    return held;
  }

  // Segment j (key time j to j + 1) holds still when its ends are equal; on
  // the spline, when the neighbours that shape it are equal too.
  const bool cubic = calculationMode == CalculationMode::Cubic;
  auto still = [&](size_t j) {
    const size_t first = cubic && j > 0 ? j - 1 : j;
    const size_t last = cubic && j + 2 < n ? j + 2 : j + 1;
    for (size_t k = first; k < last; ++k)
      if (values[k] != values[k + 1]) return false;
    return true;
  };
  // Before the first key time the first value holds, after the last the last.
  Stretch held{p, p};
  if (p >= kt.back()) {
    held.until = kForever;
  } else {
    size_t j = 0;
    if (p < kt.front())
      held.until = kt.front();
    else
      while (j + 2 < n && p >= kt[j + 1]) ++j;
    for (; j + 1 < n && still(j); ++j) held.until = kt[j + 1];
    if (j + 1 >= n) held.until = kForever;
  }
  if (p <= kt.front()) {
    held.from = -kForever;
  } else {
    size_t j = n - 2;
    if (p > kt.back()) {
      held.from = kt.back();
    } else {
      j = 0;
      while (j + 2 < n && p > kt[j + 1]) ++j;
    }
    for (;; --j) {
      if (!still(j)) break;
      held.from = kt[j];
      if (j == 0) {
        held.from = -kForever;
        break;
      }
    }
  }
  return held;
}

}  // namespace gp
