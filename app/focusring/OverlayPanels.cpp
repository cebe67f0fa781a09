/*
 * Maps each shell to its panel and builds the ring view that panel shows. A new look means a new
 * content view in the same panel, while a move alone keeps the view. A removed panel passes from
 * the map to the fading list, so a shell's old ring can still fade out while its new one fades in.
 */
#include "app/focusring/OverlayPanels.h"

#include <cmath>

#include "app/focusring/PanelRingDisplay.h"
#include "app/focusring/RingPanel.h"
#include "app/focusring/RingView.h"
#include "platform/ui/Application.h"

namespace gp {

OverlayPanels::OverlayPanels(Application& app, WidgetContext& widgets)
    : app_(app), widgets_(widgets), fading_(app) {}

OverlayPanels::~OverlayPanels() {
  // Only the panels still in the map; those fading out are ordered out by fading_'s own
  // destructor.
  for (const auto& [shell, p] : panels_) p->orderOut();
}

std::shared_ptr<RingView> OverlayPanels::makeView(const RingLook& look, double width, double height) const {
  return std::make_shared<RingView>(widgets_, RingView::Setup{.frame = Rect::make(0, 0, width, height),
                                                             .margin = PanelRingDisplay::kMargin,
                                                             .accent = look.accent,
                                                             .style = look.style,
                                                             .persistent = true,
                                                             .suppressCaption = true});
}

RingPanel* OverlayPanels::panel(std::int32_t shell) const {
  auto it = panels_.find(shell);
  return it == panels_.end() ? nullptr : it->second.get();
}

void OverlayPanels::add(std::int32_t shell, const ScreenRect& ringRect, const RingLook& look, bool visible) {
  // A second add for a shell replaces its ring: the old panel leaves the map before the new one
  // takes the key.
  remove(shell);
  const Rect frame = PanelRingDisplay::panelFrame(ringRect);
  auto p = std::make_shared<RingPanel>(app_, frame, false);
  // Beside full-screen windows and outside the window cycle, on its own Space.
  p->setCollectionBehavior(collection::kFullScreenAuxiliary | collection::kIgnoresCycle);
  p->setContentView(makeView(look, frame.width(), frame.height()));
  p->setAlphaValue(0);
  // Ordered in even when not visible: the panel then stays at alpha 0 until setVisible() shows it.
  p->orderFrontRegardless();
  if (visible) p->animateAlpha(1, {kFadeIn});
  panels_[shell] = std::move(p);
}

void OverlayPanels::frame(std::int32_t shell, const ScreenRect& ringRect, const std::optional<RingLook>& look) {
  RingPanel* p = panel(shell);
  if (!p) return;
  const Rect frame = PanelRingDisplay::panelFrame(ringRect);
  // Differences under half a point count as the same size: 400.3 against 400 wide only moves the
  // panel, 400.5 resizes it.
  if (std::abs(frame.width() - p->frame().width()) < 0.5 && std::abs(frame.height() - p->frame().height()) < 0.5) {
    p->setFrameOrigin(frame.origin);
  } else {
    p->setFrame(frame);
  }
  if (look) p->setContentView(makeView(*look, frame.width(), frame.height()));
}

void OverlayPanels::redraw(std::int32_t shell, const RingLook& look) {
  if (RingPanel* p = panel(shell)) p->setContentView(makeView(look, p->frame().width(), p->frame().height()));
}

void OverlayPanels::setVisible(std::int32_t shell, bool visible) {
  if (RingPanel* p = panel(shell)) setRingPanelVisible(*p, visible, kFadeIn);
}

void OverlayPanels::remove(std::int32_t shell) {
  auto it = panels_.find(shell);
  if (it == panels_.end()) return;
  // Taken out before the erase, which would otherwise drop the map's reference. From here on
  // panel() finds nothing for the shell, so later calls can't touch the fading panel.
  std::shared_ptr<RingPanel> leaving = std::move(it->second);
  panels_.erase(it);
  fading_.fadeOut(std::move(leaving), kFadeOut);
}

}  // namespace gp
