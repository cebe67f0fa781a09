#pragma once
// The menu-bar band of each screen: how far down from a screen's top edge
// the popover's top edge goes. The bands are sampled at every refresh while
// the popover is closed, never for a screen whose top 40 points hold the
// pointer (a menu bar that hides until the pointer reaches it shows there
// then), and not for 3 s after the popover closed. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Screen.h"

namespace gp {

class MenuBands {
 public:
  static constexpr double kPointerZone = 40;
  static constexpr double kHoldAfterClose = 3;

  // Records each screen's band (frame top minus visible-frame top) unless
  // the popover is shown or sampling is held at `now`.
  void sample(const std::vector<Screen>& screens, Point pointer, double now, bool popoverShown);
  // The popover closed at `now`: no sampling for the next 3 s.
  void holdAfterClose(double now) { holdUntil_ = now + kHoldAfterClose; }

  // Where the status button is, when it has a window.
  struct Button {
    Rect windowFrame;                  // screen coordinates
    std::optional<std::uint32_t> screen;  // the display id of its window's screen
  };
  // The band to place under: measured from the button's window on the
  // button's own screen; else the recorded band (or the screen's own when
  // none was recorded), and only the safe-area inset on a screen that shows
  // a full-screen Space. Never less than the safe-area inset.
  double band(const Screen& screen, const std::optional<Button>& button, bool fullscreenSpace) const;

  const std::map<std::uint32_t, double>& resting() const { return resting_; }

 private:
  std::map<std::uint32_t, double> resting_;
  double holdUntil_ = -1e300;  // the distant past
};

}  // namespace gp
