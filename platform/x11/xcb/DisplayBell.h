#pragma once
// The alert sound on an X11 display: the server's bell at its base volume
// (an XKB server turns it into a bell notification that desktops play or
// flash). Over the services' own connection, so it rings with or without our
// windows. Private to this floor.
#include <memory>

#include "platform/system/Beeper.h"
#include "platform/x11/xcb/SystemDisplay.h"

namespace gp::x11 {

class DisplayBell final : public Beeper {
 public:
  explicit DisplayBell(std::shared_ptr<SystemDisplay> display) : display_(std::move(display)) {}
  void beep() override;

 private:
  std::shared_ptr<SystemDisplay> display_;
};

}  // namespace gp::x11
