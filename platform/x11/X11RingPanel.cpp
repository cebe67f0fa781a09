/*
 * Keeps a click-through panel around another application's window by polling. follow() builds the
 * panel and takes a first look through track(), then a repeating timer calls track() until the
 * window is gone, when hide() clears the timer, panel, ring and target together.
 */
#include "platform/x11/X11RingPanel.h"

#include <cmath>

#include "platform/system/WindowList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"

namespace gp {

X11RingPanel::X11RingPanel(Application& app, const WindowList& windows, Options options)
    : app_(app), windows_(windows), options_(options) {}

X11RingPanel::~X11RingPanel() { hide(); }

bool X11RingPanel::follow(std::uint32_t number, std::shared_ptr<View> content) {
  hide();
  target_ = number;
  panel_ = std::make_unique<Panel>(app_, Rect{0, 0, 1, 1},
                                   windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  panel_->setOpaque(false);
  panel_->setBackgroundColor(DynamicColor::fixed(Color::clear()));
  panel_->setHasShadow(false);
  panel_->setIgnoresMouseEvents(true);
  panel_->setLevel(windowlevel::kNormal);
  panel_->setContentView(std::move(content));
  // Looking once before the timer starts lets the caller learn at once that the window is missing,
  // and sets the ring's rectangle before returning.
  if (!track()) {
    hide();
    return false;
  }
  timer_ = app_.loop().addTimer(
      options_.interval, true,
      [this] {
        if (!track()) hide();
      },
      LoopMode::Common);
  return true;
}

void X11RingPanel::hide() {
  timer_.invalidate();
  if (panel_) panel_->orderOut();
  panel_.reset();
  ring_.reset();
  target_ = 0;
}

bool X11RingPanel::isShown() const { return panel_ && panel_->isVisible(); }

bool X11RingPanel::track() {
  const std::optional<WindowInfo> found = windows_.window(target_);
  if (!found) return false;
  // The list's top-left coordinates into the screens' bottom-left ones.
  auto primary = Screen::primary(app_.server());
  double primaryHeight = primary ? primary->frame().size.height : 0;
  const ScreenRect& b = found->bounds;
  // The bottom edge becomes the origin as y flips. With a primary height of 1080, bounds 100,200
  // 800x600 and pad 4, the ring is 96,276 808x608; a margin of 24 makes the panel 72,252 856x656.
  ScreenRect ring{b.x - options_.pad, primaryHeight - b.maxY() - options_.pad, b.width + 2 * options_.pad,
                  b.height + 2 * options_.pad};
  Rect frame{ring.x - options_.margin, ring.y - options_.margin, ring.width + 2 * options_.margin,
             ring.height + 2 * options_.margin};
  Rect now = panel_->frame();
  // Differences under half a point are ignored, so a still window does not cause a setFrame() at
  // each tick.
  bool moved = std::abs(frame.origin.x - now.origin.x) >= 0.5 || std::abs(frame.origin.y - now.origin.y) >= 0.5 ||
               std::abs(frame.size.width - now.size.width) >= 0.5 ||
               std::abs(frame.size.height - now.size.height) >= 0.5;
  if (moved) panel_->setFrame(frame);
  ring_ = ring;
  // Alpha hides the ring without ending the tracking, so it returns at the first look that finds
  // the window on screen again.
  panel_->setAlphaValue(found->onScreen ? 1 : 0);
  if (!panel_->isVisible()) panel_->orderFront();
  // Managers raise their windows without a word to us: stay just above it.
  panel_->orderWindow(WindowOrderingMode::Above, target_);
  return true;
}

}  // namespace gp
