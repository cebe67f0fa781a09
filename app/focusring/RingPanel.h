#pragma once
// The two panels of a one-shot ring. The ring panel holds the ring view: it
// is borderless, non-activating, transparent, shadowless and lets every
// click through, on every Space and beside full-screen windows, outside the
// window cycle. It floats (floating level) unless it stays directly above an
// anchor window; then it sits at the normal level, so windows in front of
// the anchor cover it too. The close-button panel is the same but takes
// clicks, at the ring panel's level. Neither becomes key or main. Main
// thread only.
#include "platform/ui/Panel.h"

namespace gp {

class RingPanel : public Panel {
 public:
  // `anchored`: the panel is kept directly above another window.
  RingPanel(Application& app, const Rect& contentRect, bool anchored);
  bool canBecomeKey() const override { return false; }
};

class RingCloseButtonPanel : public Panel {
 public:
  RingCloseButtonPanel(Application& app, const Rect& contentRect, WindowLevel level);
  bool canBecomeKey() const override { return false; }
};

// Shows a hidden ring panel again, or hides it. Hidden at once; shown again
// by fading in over `fadeIn` seconds, never at once: a hidden panel is
// off the screen, and a display server may leave a window that comes back
// soon after it went unseen until the window changes once more (GNOME 48's
// Mutter does so with an override-redirect window of Xwayland mapped again
// within a second and a half of its unmap). The fade's steps are such
// changes. A panel shown already stays as it is.
void setRingPanelVisible(Panel& panel, bool visible, double fadeIn);

}  // namespace gp
