#include "platform/x11/xcb/DisplayBell.h"

namespace gp::x11 {

void DisplayBell::beep() {
  // Percent 0: the user's base bell volume, neither louder nor softer.
  xcb_bell(display_->x().c(), 0);
  display_->x().flush();
}

}  // namespace gp::x11
