/*
 * Sets up the desktop the program runs on, a real X11 display or a simulated window server, with
 * an Application on top. On X11 the constructor then adds the surrounding parts one by one, and
 * later ones use what earlier ones obtained, such as the session bus and the window list. A
 * display or service that cannot be had does not stop the start: the program goes on with less,
 * and notes_ gathers lines for the user. kind_ ends up as what was really obtained, and the alerts
 * and the ring display are chosen by it.
 */
#include "app/program/AppDesktop.h"

#include <unistd.h>

#include "app/core/HeadlessAlerts.h"
#include "app/focusring/PanelRingDisplay.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/program/AccessibilityWiring.h"
#include "app/program/AppearanceWiring.h"
#include "app/program/LinuxAppServices.h"
#include "app/program/WaylandDesktopWiring.h"
#include "app/program/X11DesktopWiring.h"
#include "app/shell/WindowAlerts.h"
#include "platform/dbus/SessionBus.h"
#include "platform/graphics/IconTheme.h"
#include "platform/system/UnreachableAccessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopWindowServer.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11DesktopAppearance.h"
#include "platform/portal/PortalFileChooser.h"
#include "platform/x11/X11Tray.h"
#include "platform/x11/X11WindowServer.h"

namespace gp {

AppDesktop::AppDesktop(LinuxAppServices& platform, DesktopChoice choice) : kind_(choice.kind) {
  if (kind_ == DesktopKind::X11) {
    auto connected = X11Desktop::connect(platform.loop(), platform.mediaClock(), {choice.display, "Glimmerpod"});
    if (connected) {
      x11_ = std::move(*connected);
    } else {
      notes_.push_back("no windows: " + connected.error().message + "; running headless");
      // Changed inside the first branch, so the else-if below is not tried and the line about
      // DISPLAY is not added as well. The make methods then choose the headless parts.
      kind_ = DesktopKind::Headless;
    }
  } else if (kind_ == DesktopKind::Headless) {
    notes_.push_back("no windows: DISPLAY is not set; running headless");
  }

  if (x11_) {
    application_ = std::make_unique<Application>(
        ApplicationServices{&platform.loop(), &platform.mediaClock(), &x11_->server()});
    x11_->attach(*application_);
    // The handler only logs and stops the loop; the parts are taken down by the destructor.
    x11_->setOnConnectionLost([&platform] {
      platform.log().log("GP app:", "the X server went away; quitting");
      platform.loop().stop();
    });
    platform.useScreens(x11_->screensService());
    // The tray first: without a bus, its line is the one that says what the user sees.
    auto bus = platform.environment().get("DBUS_SESSION_BUS_ADDRESS");
    // On failure bus_ stays null and is handed on as it is. The tray, the appearance and the file
    // chooser get the address text beside it.
    if (auto connected = dbus::SessionBus::connect(platform.loop(), bus.value_or(""))) bus_ = std::move(*connected);
    tray_ = X11Tray::start(*x11_, {bus.value_or(""), bus_, "glimmerpod", "Glimmerpod"});
    if (tray_->problem()) notes_.push_back(*tray_->problem());
    // On failure services_ stays null, with two effects further down: the Wayland part is not
    // tried, and accessibility starts without a window list.
    if (auto services = useX11DesktopServices(platform, choice.display, x11_->scale()))
      services_ = std::move(*services);
    else
      notes_.push_back("the display's window list and hot keys are not reachable: " + services.error().message);
    if (services_ && !choice.waylandDisplay.empty())
      wayland_ = WaylandDesktop::use(platform, choice.waylandDisplay, notes_, bus_);
    // The Wayland part may offer either hook, both or none; what it does not offer is not set on
    // the server or the tray.
    if (wayland_ && wayland_->placeX11Window()) x11_->server().setPlacementSink(wayland_->placeX11Window());
    if (wayland_ && wayland_->trayClickPlace()) tray_->setClickPlace(wayland_->trayClickPlace());
    // Other applications' trees, over the desktop's accessibility bus.
    // Without it the interface says so to whoever asks, rather than the
    // empty simulated desktop answering in its place.
    if (auto ax = DesktopAccessibility::start(platform, services_ ? services_->windowList() : nullptr, x11_->scale(),
                                              bus_)) {
      accessibility_ = std::move(*ax);
    } else {
      notes_.push_back("other applications' accessibility cannot be read: " + ax.error().message);
      platform.desktopServices().accessibility = std::make_shared<UnreachableAccessibility>(ax.error().message);
    }
    appearance_ = X11DesktopAppearance::start(platform.loop(), {choice.display, bus.value_or(""), bus_});
    for (const std::string& problem : appearance_->problems())
      notes_.push_back("the desktop's dark mode is not followed fully: " + problem);
    followSystemAppearance(*application_, *appearance_);
    // Icons from the desktop's theme, and its file chooser through the portal.
    application_->setIconTheme(
        std::make_shared<IconTheme>(IconThemeOptions::forUser(platform.environment(), platform.home())));
    // The current name is set by hand, as the callback below is for later changes. That callback
    // holds the application by plain pointer, which is why the destructor ends appearance_ before
    // application_.
    application_->setIconThemeName(appearance_->iconThemeName());
    appearance_->setOnIconThemeChange(
        [app = application_.get()](const std::optional<std::string>& name) { app->setIconThemeName(name); });
    application_->setDesktopFileChooser(std::make_shared<PortalFileChooser>(platform.loop(), bus.value_or(""), bus_));
    return;
  }
  // Reached whenever there is no X11 connection. The application gets the simulated server by
  // plain pointer, so simulated_ has to outlive it.
  simulated_ = std::make_unique<DesktopWindowServer>(platform.simulatedDesktop(), ::getpid(), "Glimmerpod",
                                                     kAppBundleIdentifier);
  application_ = std::make_unique<Application>(
      ApplicationServices{&platform.loop(), &platform.mediaClock(), simulated_.get()});
}

// Goes by kind_ after any fallback, so a failed X11 connection gives alerts that work with the log
// instead of windows.
std::shared_ptr<AlertPresenter> AppDesktop::makeAlerts(SystemLog& log) {
  if (kind_ == DesktopKind::X11) return std::make_shared<WindowAlerts>(*application_);
  return std::make_shared<HeadlessAlerts>(log);
}

// The widgets are used only for the panel display; the headless one records and is given the log.
std::shared_ptr<RingDisplay> AppDesktop::makeRingDisplay(WidgetContext& widgets, SystemLog& log) {
  if (kind_ == DesktopKind::Headless) return std::make_shared<RecordingRingDisplay>(&log);
  return std::make_shared<PanelRingDisplay>(*application_, widgets);
}

// What reports to the application goes first; the display stops routing to
// it before it goes; its windows close on the server, which goes last.
AppDesktop::~AppDesktop() {
  appearance_.reset();
  accessibility_.reset();
  tray_.reset();
  // Null when headless. The resets around it need no such test, since resetting an empty pointer
  // does nothing.
  if (x11_) x11_->detach();
  application_.reset();
  wayland_.reset();
  services_.reset();
  simulated_.reset();
  x11_.reset();
  // The tray, the accessibility, the appearance and the Wayland part were all given this
  // connection, so this handle is dropped after them.
  bus_.reset();
}

}  // namespace gp
