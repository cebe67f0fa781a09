#pragma once

#include <functional>

namespace gp::test {

// Runs `loop` in `step`-second slices until `done` holds; false once `timeout`
// seconds of the clock's media time have passed without it.
template <typename Loop, typename Clock>
bool pumpLoopUntil(Loop& loop, Clock& clock, const std::function<bool()>& done, double timeout, double step) {
  const double deadline = clock.media().now() + timeout;
  while (!done()) {
    if (clock.media().now() > deadline) return false;
    loop.runFor(step);
  }
  return true;
}

}  // namespace gp::test
