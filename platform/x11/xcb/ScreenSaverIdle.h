#pragma once
// Idle time from the MIT-SCREEN-SAVER extension: the server's time since the
// last input of any kind. Without the extension the user counts as never
// idle (0). Any thread. Private to this floor.
#include <memory>

#include "platform/system/IdleTime.h"
#include "platform/x11/xcb/SystemDisplay.h"

namespace gp::x11 {

class ScreenSaverIdle final : public IdleTime {
 public:
  explicit ScreenSaverIdle(std::shared_ptr<SystemDisplay> display);
  double secondsSinceLastInput() const override;
  bool available() const { return available_; }

 private:
  std::shared_ptr<SystemDisplay> display_;
  bool available_ = false;
};

}  // namespace gp::x11
