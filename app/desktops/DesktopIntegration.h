#pragma once
// One desktop's integration with the app: the application object our
// windows belong to and every desktop service the app uses, built complete
// when it starts and fixed from then on, with its own ways of showing
// alerts and the focus ring, and what it cannot see or do. One folder per
// desktop (x11, sway, kde, gnome, headless); the program picks one by name
// (Integrations.h); the scene viewer (tools/scene-viewer) adds a simulated one. A part of a desktop that does not start is left
// out with the reason (its interface refuses and says why); nothing stands
// in for it. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/system/DesktopServices.h"

namespace gp {

class AlertPresenter;
class Application;
class RingDisplay;
class SystemLog;
class WidgetContext;

struct DesktopCapabilities {
  // Anyone sees our windows (not headless): frames keep their buffers,
  // animations draw their frames and the main window opens at launch.
  bool showsWindows = true;
  // The window list is a real display's: a terminal's windows are found
  // through it (terminals have no accessibility tree to ask).
  bool realWindowList = false;
  // What the desktop cannot see or do, one phrase each ("which tab of a
  // terminal shows").
  std::vector<std::string> blindSpots;
};

class DesktopIntegration {
 public:
  virtual ~DesktopIntegration() = default;

  virtual const char* name() const = 0;
  virtual Application& application() = 0;
  virtual const DesktopServices& services() const = 0;
  virtual const DesktopCapabilities& capabilities() const = 0;
  // How alerts reach the user.
  virtual std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log) = 0;
  // Where the focus ring draws.
  virtual std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext& widgets, SystemLog& log) = 0;

  // What the log should say about the desktop, one line each.
  const std::vector<std::string>& notes() const { return notes_; }

 protected:
  std::vector<std::string> notes_;
};

}  // namespace gp
