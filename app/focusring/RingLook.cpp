#include "app/focusring/RingLook.h"

#include "app/settings/Status.h"

namespace gp {

RingLook ringLook(const AppSettings& settings, std::string_view status) {
  return RingLook{Status::accent(status, settings), settings.ringStyle(status)};
}

}  // namespace gp
