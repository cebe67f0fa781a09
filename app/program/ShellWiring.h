#pragma once
// The application shell wired to the app core: what the shell reads and asks
// of the core, taken from the controller it is built for, and the pieces the
// program's entry owns (the application, the widget kit's context, the
// shell's actions). Main thread only.
#include <memory>

#include "app/core/ShellServices.h"
#include "app/shell/MainWindowPort.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class Accessibility;
class AppController;
class Application;
class ShellActions;
class UserDefaults;
class WallClock;
class WidgetContext;

struct ShellEnvironment {
  Application& app;
  WidgetContext& widgets;
  const WallClock& wall;
  Accessibility& accessibility;
  ShellActions& actions;
  UserDefaults& defaults;  // hot keys the main window records
  Calendar calendar;
  MainWindowFactory mainWindow;  // none until the main window exists
};

// Called from the controller's wiring: the controller is still being built,
// so nothing of it is used before the shell is installed.
std::unique_ptr<ShellServices> makeShell(AppController& core, const ShellEnvironment& env);

}  // namespace gp
