#pragma once
// What the integrations of desktops with a display share: our windows on
// the X11 display, alerts in alert windows, the focus ring in panels of its
// own. Each desktop fills in its services once, in its constructor, and
// keeps them as its own last member: they go first, before the display
// and whatever else of the desktop's they speak to.
#include <memory>

#include "app/desktops/DesktopIntegration.h"
#include "app/desktops/display/X11Display.h"

namespace gp {

class DisplayIntegration : public DesktopIntegration {
 public:
  Application& application() override { return display_->application(); }
  const DesktopCapabilities& capabilities() const override { return capabilities_; }
  std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log) override;
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext& widgets, SystemLog& log) override;

 protected:
  DisplayIntegration(std::unique_ptr<X11Display> display, std::vector<std::string> notes);

  std::unique_ptr<X11Display> display_;
  DesktopCapabilities capabilities_{.showsWindows = true, .realWindowList = true, .blindSpots = {}};
};

}  // namespace gp
