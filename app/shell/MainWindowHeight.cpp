/*
 * Turns the measured heights into one target, raised to the tab's floor and then capped.
 */
#include "app/shell/MainWindowHeight.h"

#include <algorithm>
#include <cmath>

namespace gp {

std::optional<double> fittedContentHeight(const HeightFit& fit) {
  double target = 0;
  if (fit.sessionsTab) {
    const double chrome = fit.content - fit.listHeight;
    const double list = fit.listEmpty ? HeightFit::kEmptyList : fit.listContent + HeightFit::kListSlack;
    target = std::max(HeightFit::kSessionsMin, list + chrome);
  } else {
    target = std::max(HeightFit::kComfortable, fit.content);
  }
  double cap = HeightFit::kCap;
  if (fit.screenVisibleHeight) cap = std::min(cap, *fit.screenVisibleHeight - HeightFit::kScreenMargin);
  // The cap comes after the floors and wins: a visible height of 500 gives 460, even where 520 was
  // wanted.
  target = std::min(target, cap);
  if (std::fabs(target - fit.content) <= 1) return std::nullopt;
  return target;
}

}  // namespace gp
