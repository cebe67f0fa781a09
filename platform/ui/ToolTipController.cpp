/*
 * Keeps one reused panel in step with the window whose tooltip was shown last. A change either
 * fills, places and fronts the panel or hides it. Hiding is left to the remembered source, so
 * another window losing its tooltip does not take this one down.
 */
#include "platform/ui/ToolTipController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ToolTipPanel.h"
#include "platform/ui/ToolTipPlacement.h"

namespace gp {

ToolTipController::ToolTipController(Application& app) : app_(app) {}

ToolTipController::~ToolTipController() = default;

ToolTipPanel* ToolTipController::shownPanel() const {
  return panel_ && panel_->isOrderedIn() ? panel_.get() : nullptr;
}

void ToolTipController::toolTipDidChange(Window& source) {
  // The panel is a window too and must not become its own source.
  if (&source == panel_.get()) return;
  const std::optional<std::string>& text = source.visibleToolTip();
  if (!text || text->empty() || !source.isVisible()) {
    if (&source == sourceWindow_) hide();
    return;
  }
  // The pointer where the tooltip appeared, on the screen that holds it.
  Point pointer = app_.mouseLocation();
  if (auto at = source.toolTipLocation()) pointer = source.convertPointToScreen(*at);
  std::optional<Screen> screen = Screen::containing(app_.server(), pointer);
  if (!screen) screen = app_.mainScreen();
  if (!screen) return;
  if (!panel_) panel_ = std::make_unique<ToolTipPanel>(app_);
  // Text goes first: it sizes the panel, and placement needs that size.
  panel_->setText(*text);
  panel_->setFrame(toolTipFrame(pointer, panel_->frame().size, screen->visibleFrame()));
  panel_->setWindowAppearance(source.appearance());
  sourceWindow_ = &source;
  source_ = source.windowNumber();
  panel_->orderFront();
}

void ToolTipController::windowGone(const Window& window) {
  if (&window == sourceWindow_) hide();
}

// The panel itself is kept for the next tooltip.
void ToolTipController::hide() {
  sourceWindow_ = nullptr;
  source_ = 0;
  if (panel_ && panel_->isOrderedIn()) panel_->orderOut();
}

}  // namespace gp
