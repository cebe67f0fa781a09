/*
 * Reads the monotonic clock as fractional seconds and sleeps the calling thread, resuming after
 * signals.
 */
#include "installer/Pauser.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace gp::installer {

double SystemPauser::now() const {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void SystemPauser::pause(double seconds) {
  // NaN fails this test too and returns.
  if (!(seconds > 0)) return;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(std::floor(seconds));
  ts.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  // nanosleep stores the unslept rest in ts, so a signal does not shorten the pause.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace gp::installer
