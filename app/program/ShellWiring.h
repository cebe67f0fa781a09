#pragma once
// The application shell wired to the app core: what the shell reads and asks
// of the core, taken from the links the core hands it, and the pieces the
// program's entry owns (the application, the widget kit's context, the
// shell's actions). Main thread only.
#include <functional>
#include <memory>
#include <optional>

#include "app/core/FloorLinks.h"
#include "app/core/ShellServices.h"
#include "app/core/HotKeyAction.h"
#include "app/shell/MainWindowPort.h"
#include "app/shell/SessionListLinks.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class Accessibility;
class Application;
class ShellActions;
class Workspace;
class WallClock;
class WidgetContext;

struct ShellEnvironment {
  Application& app;
  WidgetContext& widgets;
  const WallClock& wall;
  Accessibility& accessibility;
  ShellActions& actions;
  Calendar calendar;
  MainWindowFactory mainWindow;  // none until the main window exists
  // Stores and binds a hot key the user recorded (the entry's GlobalHotKeys).
  std::function<void(HotKeyAction, const std::optional<HotKeyCombo>&)> rebindHotKey;
  // The picker and beep the popover's list shares with the main window's.
  SessionListLinks lists = {};
  // The desktop's workspace: which window has the keyboard, and giving it back.
  Workspace* workspace = nullptr;
};

// Called from the controller's wiring, once.
std::unique_ptr<ShellServices> makeShell(const ShellLinks& links, const ShellEnvironment& env);

}  // namespace gp
