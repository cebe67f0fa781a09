/*
 * Takes over the X11 display and builds the alert and ring services on the application that
 * display owns.
 */
#include "app/desktops/display/DisplayIntegration.h"

#include "app/focusring/PanelRingDisplay.h"
#include "app/shell/WindowAlerts.h"

namespace gp {

DisplayIntegration::DisplayIntegration(std::unique_ptr<X11Display> display, std::vector<std::string> notes)
    : display_(std::move(display)) {
  // notes_ belongs to the base class, so it cannot go in the initializer list.
  notes_ = std::move(notes);
}

std::shared_ptr<AlertPresenter> DisplayIntegration::makeAlerts(SystemLog&) {
  return std::make_shared<WindowAlerts>(display_->application());
}

std::shared_ptr<RingDisplay> DisplayIntegration::makeRingDisplay(WidgetContext& widgets, SystemLog&) {
  Application& app = display_->application();
  // The callback holds the application by reference, so it must not run once the display is gone.
  return std::make_shared<PanelRingDisplay>(app, widgets, [&app] { app.giveBackDrawingMemory(); });
}

}  // namespace gp
