/*
 * Draws one ring as a ring panel and, when asked for, a separate close button panel over it.
 * show() builds both fully transparent, and settle() or setVisible() brings them into view. Ring
 * rectangles go through fit() before use, so panel and button are placed from the same fitted
 * rectangle. A set panel_ means a ring is up: without it, settling, ordering, moving, redrawing
 * and changing visibility do nothing. hide() gives the panel to fading_, so an old ring can fade
 * while the next one is already up.
 */
#include "app/focusring/PanelRingDisplay.h"

#include <algorithm>
#include <cmath>

#include "app/focusring/RingCloseButtonView.h"
#include "app/focusring/RingFit.h"
#include "app/focusring/RingPanel.h"
#include "app/focusring/RingView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace gp {

namespace {
// A size within half a point is the same size.
bool sameSize(const Rect& a, const Rect& b) {
  return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
}
}  // namespace

PanelRingDisplay::PanelRingDisplay(Application& app, WidgetContext& widgets, std::function<void()> giveBackMemory)
    : app_(app),
      widgets_(widgets),
      giveBackMemory_(std::move(giveBackMemory)),
      // Called by a member, on the main thread, while this display lives.
      fading_(app,
              [this] {
                // A ring shown during the fade has set panel_ again, so its memory is still in use
                // and nothing is given back yet.
                if (!panel_ && giveBackMemory_) giveBackMemory_();
              }),
      overlays_(app, widgets) {}

PanelRingDisplay::~PanelRingDisplay() {
  // Comes first so that a click task still waiting in the loop finds no display, whatever ordering
  // the panels out sets off.
  weak_.invalidateWeakPtrs();
  if (close_) close_->orderOut();
  if (panel_) panel_->orderOut();
}

Rect PanelRingDisplay::panelFrame(const ScreenRect& r) {
  // The origin moves out by one margin and the size grows by two, which leaves the ring centred in
  // its panel with room around it.
  return Rect::make(r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin);
}

Rect PanelRingDisplay::closeButtonFrame(const ScreenRect& r) {
  // Screen coordinates run upwards, so maxY is the top edge. The button ends one inset left of the
  // ring's right edge, and its bottom is one inset above the title bar's lower edge.
  return Rect::make(r.maxX() - RingView::kCloseSize - RingView::kCloseInset,
                    r.maxY() - RingView::kTitlebarHeight + RingView::kCloseInset, RingView::kCloseSize,
                    RingView::kCloseSize);
}

RingView* PanelRingDisplay::ringView() const {
  // Null when no ring is up, and also when the panel holds a view of another type.
  return panel_ ? dynamic_cast<RingView*>(panel_->contentView()) : nullptr;
}

PanelRingDisplay::Fitted PanelRingDisplay::fit(const ScreenRect& ringRect) const {
  const Rect ring = Rect::make(ringRect.x, ringRect.y, ringRect.width, ringRect.height);
  std::optional<Screen> screen = Screen::bestFor(app_.server(), ring);
  if (!screen) return {ringRect, CaptionPlace::above};
  auto toScreenRect = [](const Rect& r) { return ScreenRect{r.minX(), r.minY(), r.width(), r.height()}; };
  // The ring is bounded by the whole screen, but its caption is placed by the visible part of it.
  // Without a screen the rectangle is used as given.
  const ScreenRect inside = ringfit::insideScreen(ringRect, toScreenRect(screen->frame()));
  return {inside, ringfit::captionPlace(inside, toScreenRect(screen->visibleFrame()))};
}

std::shared_ptr<RingView> PanelRingDisplay::makeView(const RingPresentation& ring, Size size,
                                                     CaptionPlace place) const {
  return std::make_shared<RingView>(widgets_, RingView::Setup{.frame = Rect::ofSize(size),
                                                             .margin = kMargin,
                                                             .accent = ring.look.accent,
                                                             .style = ring.look.style,
                                                             .caption = ring.caption,
                                                             .drawRing = ring.drawsRing,
                                                             .suppressCaption = !ring.drawsCaption,
                                                             .captionPlace = place});
}

void PanelRingDisplay::show(const RingPresentation& ring) {
  // Must come before panel_ is assigned: it moves the old panel to fading_, where it can finish
  // its fade.
  hide();
  const Fitted fitted = fit(ring.ringRect);
  const Rect frame = panelFrame(fitted.rect);
  panel_ = std::make_shared<RingPanel>(app_, frame, ring.anchorWindowNumber > 0);
  panel_->setContentView(makeView(ring, frame.size, fitted.place));
  panel_->setAlphaValue(0);
  panel_->orderFrontRegardless();
  if (ring.closeButton) attachCloseButton(fitted.rect);
}

void PanelRingDisplay::attachCloseButton(const ScreenRect& ringRect) {
  const Rect frame = closeButtonFrame(ringRect);
  // Takes the ring panel's level so that the two stay in one layer, which is why show() creates
  // that panel first.
  close_ = std::make_shared<RingCloseButtonPanel>(app_, frame, panel_ ? panel_->level() : windowlevel::kFloating);
  auto button = std::make_shared<RingCloseButtonView>(Rect::ofSize(frame.size));
  button->onClick = weak_.bind([](PanelRingDisplay& display) {
    // The handler dismisses, which takes this very button away: run it after
    // the click is done with the button.
    display.app_.loop().async(display.weak_.bind([](PanelRingDisplay& d) {
      // The handler is looked up when the task runs, so one set after the button was made still
      // counts.
      if (d.onClose_) d.onClose_();
    }));
  });
  close_->setContentView(button);
  close_->setAlphaValue(0);
  close_->orderFrontRegardless();
}

void PanelRingDisplay::settle(bool visible) {
  if (!panel_) return;
  // Pinned to the Space shown now: no longer on every Space.
  for (Panel* p : {static_cast<Panel*>(panel_.get()), static_cast<Panel*>(close_.get())}) {
    if (!p) continue;
    p->setCollectionBehavior(p->collectionBehavior() & ~collection::kCanJoinAllSpaces);
    // Ordered out and in again so that the narrowed behaviour takes hold on the current Space. The
    // ring goes first and the button second, which leaves the button in front.
    p->orderOut();
    p->orderFrontRegardless();
  }
  const double alpha = visible ? 1 : 0;
  panel_->animateAlpha(alpha, {kFadeIn});
  if (close_) {
    close_->animateAlpha(alpha, {kFadeIn});
    // An unseen button must not catch clicks meant for the window below it.
    close_->setIgnoresMouseEvents(!visible);
  }
}

void PanelRingDisplay::dropClosePanel() {
  if (!close_) return;
  close_->orderOut();
  close_.reset();
}

void PanelRingDisplay::hide() {
  dropClosePanel();
  if (!panel_) return;
  // panel_ is empty from here on, so isShown() is false while the old ring is still fading.
  fading_.fadeOut(std::move(panel_), kFadeOut);
  panel_.reset();
}

void PanelRingDisplay::orderAbove(std::uint32_t windowNumber) {
  if (!panel_) return;
  panel_->orderWindow(WindowOrderingMode::Above, windowNumber);
  // Ordered against the ring panel rather than the given window, otherwise the button could end up
  // under the ring.
  if (close_) close_->orderWindow(WindowOrderingMode::Above, panel_->windowNumber());
}

void PanelRingDisplay::moveTo(const ScreenRect& ringRect) {
  if (!panel_) return;
  const ScreenRect fitted = fit(ringRect).rect;
  panel_->setFrameOrigin(panelFrame(fitted).origin);
  if (close_) close_->setFrameOrigin(closeButtonFrame(fitted).origin);
}

void PanelRingDisplay::redraw(const RingPresentation& ring) {
  if (!panel_) return;
  const Fitted fitted = fit(ring.ringRect);
  const Rect frame = panelFrame(fitted.rect);
  if (!sameSize(frame, panel_->frame())) panel_->setFrame(frame);
  // The view takes the panel's real size, not the computed one: a new width of 500.3 against a
  // panel of 500 counts as the same and leaves the panel at 500.
  panel_->setContentView(makeView(ring, panel_->frame().size, fitted.place));
  if (close_) close_->setFrameOrigin(closeButtonFrame(fitted.rect).origin);
}

void PanelRingDisplay::setVisible(bool visible) {
  if (!panel_) return;
  setRingPanelVisible(*panel_, visible, kFadeIn);
  if (close_) {
    setRingPanelVisible(*close_, visible, kFadeIn);
    close_->setIgnoresMouseEvents(!visible);
  }
}

}  // namespace gp
