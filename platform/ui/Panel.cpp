/*
 * Makes panels hide on deactivation from construction on, and turns the floating flag into a
 * window level.
 */
#include "platform/ui/Panel.h"

namespace gp {

Panel::Panel(Application& app, const Rect& contentRect, WindowStyleMask style) : Window(app, contentRect, style) {
  setHidesOnDeactivate(true);
}

void Panel::setFloatingPanel(bool on) {
  floating_ = on;
  setLevel(on ? windowlevel::kFloating : windowlevel::kNormal);
}

}  // namespace gp
