/*
 * Pairs a status's accent colour with its ring style, read from current settings.
 */
#include "app/focusring/RingLook.h"

#include "app/settings/Status.h"

namespace gp {

RingLook ringLook(const AppSettings& settings, SessionStatus status) {
  return RingLook{Status::accent(status, settings), settings.ringStyle(status)};
}

}  // namespace gp
