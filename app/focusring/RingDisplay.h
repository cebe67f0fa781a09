#pragma once
// What puts the focus ring on the screen: the one-shot ring panel (with its
// ring view, caption and close button) and the always-on rings around editor
// panes. The ring service decides what, where and when; a display only draws.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/settings/SessionStatus.h"

#include "app/focusring/RingCaption.h"
#include "app/focusring/RingLook.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

// One one-shot ring to show.
struct RingPresentation {
  // The target (a pane or a window) grown by the ring's pads, in screen
  // coordinates (bottom-left origin, y upwards): the ring is drawn on its
  // rounded outline; the panel extends beyond it by the view's margin.
  ScreenRect ringRect;
  RingLook look;
  bool drawsRing = true;      // the animated ring
  bool drawsCaption = false;  // the caption, when captions are on and a text is set
  RingCaption caption;
  SessionStatus status = SessionStatus::needs;  // the status the ring was armed for
  // The window the ring stays directly above; 0 for none (the ring floats).
  std::uint32_t anchorWindowNumber = 0;
  // The caption is a title bar: a close button sits over its glyph.
  bool closeButton = false;
};

class RingDisplay {
 public:
  // The margin between the ring rectangle and the panel's edge, where the
  // glow, the waves and the caption go.
  static constexpr double kMargin = 24;

  virtual ~RingDisplay() = default;

  // What a click on the close button does (the service dismisses).
  virtual void setCloseHandler(std::function<void()> onClose) = 0;

  // Shows the one-shot ring, still transparent, replacing any shown one.
  virtual void show(const RingPresentation& ring) = 0;
  // On the turn after show(): binds the panels to the Space shown now and
  // fades them in to visible or invisible.
  virtual void settle(bool visible) = 0;
  // Takes the one-shot ring away: its close button at once, the panel fading
  // out. Nothing when none shows.
  virtual void hide() = 0;
  // Whether a one-shot ring panel is shown (also while invisible or fading in).
  virtual bool isShown() const = 0;
  // Orders the shown panel directly above that window, and its close button
  // directly above the panel.
  virtual void orderAbove(std::uint32_t windowNumber) = 0;
  // The ring rectangle moved, its size unchanged: the panel and the close
  // button follow; the running animations go on.
  virtual void moveTo(const ScreenRect& ringRect) = 0;
  // A new ring view in place of the shown one (its animations start over),
  // the panel re-framed when its size differs.
  virtual void redraw(const RingPresentation& ring) = 0;
  // Shows or hides the shown ring at once, its close button with it (an
  // invisible button lets clicks through).
  virtual void setVisible(bool visible) = 0;

  // The always-on rings: one per shell, around its pane (`ringRect`, the
  // pane grown by the pane pads, screen coordinates). They float, stay up
  // (steady base, endless animation), never show a caption and let every
  // click through.
  // A new one, ordered in transparent, then fading in over 0.15 s unless
  // `visible` is false (it then stays transparent).
  virtual void addOverlay(std::int32_t shell, const ScreenRect& ringRect, const RingLook& look,
                          bool visible) = 0;
  // Moves or re-frames it. With `look`, its content is built anew at the new
  // size; without, the content is kept (a pure move, or a ring drawn off).
  virtual void frameOverlay(std::int32_t shell, const ScreenRect& ringRect,
                            const std::optional<RingLook>& look) = 0;
  // New content at its current size, the animations starting over (a pulse,
  // a new status or colour).
  virtual void redrawOverlay(std::int32_t shell, const RingLook& look) = 0;
  // Fades it out over 0.2 s, then orders it out.
  virtual void removeOverlay(std::int32_t shell) = 0;
  // Shows or hides it at once.
  virtual void setOverlayVisible(std::int32_t shell, bool visible) = 0;
};

}  // namespace gp
