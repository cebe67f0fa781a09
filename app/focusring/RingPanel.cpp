/*
 * Sets up the two ring panels as clear, borderless windows that stay when the application
 * deactivates, and shows or hides a panel through its alpha value.
 */
#include "app/focusring/RingPanel.h"

namespace gp {

namespace {
constexpr WindowStyleMask kStyle = windowstyle::kBorderless | windowstyle::kNonactivatingPanel;

void makeClear(Panel& p) {
  p.setHidesOnDeactivate(false);
  p.setOpaque(false);
  p.setBackgroundColor(DynamicColor::fixed(Color::clear()));
  p.setHasShadow(false);
}
}  // namespace

RingPanel::RingPanel(Application& app, const Rect& contentRect, bool anchored) : Panel(app, contentRect, kStyle) {
  makeClear(*this);
  setIgnoresMouseEvents(true);
  setFloatingPanel(!anchored);
  setLevel(anchored ? windowlevel::kNormal : windowlevel::kFloating);
  setCollectionBehavior(collection::kIgnoresCycle | collection::kFullScreenAuxiliary | collection::kCanJoinAllSpaces |
                        collection::kStationary);
}

RingCloseButtonPanel::RingCloseButtonPanel(Application& app, const Rect& contentRect, WindowLevel level)
    : Panel(app, contentRect, kStyle) {
  makeClear(*this);
  setIgnoresMouseEvents(false);
  // Derived from the level handed in, so flag and level cannot disagree.
  setFloatingPanel(level == windowlevel::kFloating);
  setLevel(level);
  setCollectionBehavior(collection::kCanJoinAllSpaces | collection::kStationary | collection::kIgnoresCycle |
                        collection::kFullScreenAuxiliary);
}

void setRingPanelVisible(Panel& panel, bool visible, double fadeIn) {
  if (!visible) {
    panel.setAlphaValue(0);
  } else if (panel.alphaValue() < 1) {
    panel.animateAlpha(1, {fadeIn});
  }
}

}  // namespace gp
