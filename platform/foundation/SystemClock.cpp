/*
 * Reads each clock as seconds in a double; setting the system time moves the wall reading but not
 * the media one.
 */
#include "platform/foundation/SystemClock.h"

#include <time.h>

namespace gp {

namespace {
double read(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

double SystemClock::wallNow() const { return read(CLOCK_REALTIME); }
double SystemClock::mediaNow() const { return read(CLOCK_MONOTONIC); }

}  // namespace gp
