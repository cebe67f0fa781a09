#pragma once
// The desktop the app's windows live on, chosen once at start, and the one
// application object over it: on an X11 display our windows are X windows
// and the status item sits in the tray (or in a window of its own); on the
// simulated desktop (a scene, or nothing reachable) they are windows of that
// desktop, seen only through pictures and the tests. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/program/DesktopChoice.h"

namespace gp {

class AlertPresenter;
class Application;
class DesktopAccessibility;
class RingDisplay;
class SystemLog;
class WidgetContext;
class DesktopWindowServer;
class LinuxAppServices;
class X11Desktop;
namespace dbus {
class SessionBus;
}
class X11SystemServices;
class X11DesktopAppearance;
class X11Tray;
class WaylandDesktop;

class AppDesktop {
 public:
  // Falls back to the simulated desktop when the display cannot be opened.
  AppDesktop(LinuxAppServices& platform, DesktopChoice choice);
  ~AppDesktop();
  AppDesktop(const AppDesktop&) = delete;
  AppDesktop& operator=(const AppDesktop&) = delete;

  Application& application() { return *application_; }
  // Whether anyone sees our windows (not headless): frames keep their
  // buffers, animations draw their frames and the main window opens at
  // launch (headless it is built only when asked for: it would hold
  // megabytes nobody can see).
  bool showsWindows() const { return kind_ != DesktopKind::Headless; }
  // The display's own window list, workspace and terminal jump are in use.
  bool usesDisplayServices() const { return services_ != nullptr; }
  // How alerts reach the user: alert windows on a display; the log headless
  // and on the simulated desktop, where nobody could answer them.
  std::shared_ptr<AlertPresenter> makeAlerts(SystemLog& log);
  // Where the focus ring draws: panels of our own on a desktop; headless,
  // what it would show goes to the log.
  std::shared_ptr<RingDisplay> makeRingDisplay(WidgetContext& widgets, SystemLog& log);
  // What the log should say about the choice, one line each.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  DesktopKind kind_;
  std::vector<std::string> notes_;
  std::unique_ptr<X11Desktop> x11_;
  std::unique_ptr<X11SystemServices> services_;  // the display's window list, hot keys, jumps …
  std::unique_ptr<WaylandDesktop> wayland_;      // in a Wayland session, the compositor's instead
  std::unique_ptr<DesktopAccessibility> accessibility_;  // other applications' trees (AT-SPI)
  std::unique_ptr<DesktopWindowServer> simulated_;
  std::unique_ptr<Application> application_;
  std::unique_ptr<X11Tray> tray_;
  std::unique_ptr<X11DesktopAppearance> appearance_;  // the desktop's light or dark; tells the application
  // The one session-bus connection: the tray, the portal, the accessibility
  // bus's address and the Wayland desktops speak over it. Ends last.
  std::shared_ptr<dbus::SessionBus> bus_;
  // The destructor ends them in an order of its own, not the reverse of the above.
};

}  // namespace gp
