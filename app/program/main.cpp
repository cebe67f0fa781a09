// Entry of the menu-bar app. Reads no arguments: builds the services once,
// installs the settings, starts the controller and runs the main loop until
// SIGINT or SIGTERM.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/core/AppController.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/focusring/FocusRingLink.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/program/DesktopChoice.h"
#include "app/program/DesktopShell.h"
#include "app/program/FocusRingWiring.h"
#include "app/program/LinuxAppServices.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ProjectHistory.h"
#include "app/widgets/AppIcon.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Tray.h"
#include "platform/x11/X11WindowServer.h"

namespace {

// SIGINT and SIGTERM are read from a descriptor on the main loop instead of
// interrupting whatever runs. They must be blocked before any thread starts,
// since threads inherit the mask; children get a clean mask when spawned.
int blockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  // Without a descriptor to read them, blocked signals could never stop the app.
  if (fd < 0) pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  return fd;
}

}  // namespace

int main() {
  const int stopFd = blockStopSignals();
  // A closed standard error must not end the app on the next log line.
  signal(SIGPIPE, SIG_IGN);

  gp::LinuxAppServices platform;
  for (const std::string& problem : platform.problems()) platform.log().log("GP app:", problem);
  platform.application().setApplicationIconImage(gp::appIconImage());

  const gp::DiscoveryPaths paths = gp::DiscoveryPaths::underHome(platform.home());
  gp::AppSettings settings(platform.defaults(), platform.notifications(), paths.dataDir);
  gp::AppSettings::setShared(&settings);
  const bool debug = platform.environment().has("GP_DEBUG");
  // Without windows there is nothing to restyle; say what would apply.
  settings.setAppearanceApplier([&platform, debug](gp::AppSettings::Appearance appearance) {
    if (debug) platform.log().log("GP-DBG appearance:", gp::prefs::rawValue(appearance));
  });

  // The desktop: the display's windows and tray when one is reachable.
  gp::DesktopChoice choice = gp::chooseDesktop(platform.environment());
  std::unique_ptr<gp::X11Desktop> x11;
  if (choice.kind == gp::DesktopKind::X11) {
    auto connected = gp::X11Desktop::connect(platform.loop(), platform.mediaClock(), {choice.display, "Glimmerpod"});
    if (connected) {
      x11 = std::move(*connected);
    } else {
      platform.log().log("GP app:", "no windows: " + connected.error().message + "; running headless");
      choice.kind = gp::DesktopKind::Headless;
    }
  } else if (choice.kind == gp::DesktopKind::Headless) {
    platform.log().log("GP app:", "no windows: DISPLAY is not set; running headless");
  }
  std::unique_ptr<gp::Application> application;
  std::unique_ptr<gp::X11Tray> tray;
  if (x11) {
    application = std::make_unique<gp::Application>(
        gp::ApplicationServices{&platform.loop(), &platform.mediaClock(), &x11->server()});
    application->setApplicationIconImage(gp::appIconImage());
    x11->attach(*application);
    x11->setOnConnectionLost([&platform] {
      platform.log().log("GP app:", "the X server went away; quitting");
      platform.loop().stop();
    });
    platform.useScreens(x11->screensService());
    auto bus = platform.environment().get("DBUS_SESSION_BUS_ADDRESS");
    tray = gp::X11Tray::start(*x11, {bus.value_or(""), "glimmerpod", "Glimmerpod"});
    if (tray->problem()) platform.log().log("GP app:", "no tray: " + *tray->problem() + "; the capsule shows in its own window");
  }

  gp::AppController::Wiring wiring;
  if (application)
    wiring.shell = [&application, &settings](gp::AppController& c) -> std::unique_ptr<gp::ShellServices> {
      return std::make_unique<gp::DesktopShell>(*application, settings, [&c] { c.windowWillShow(); });
    };
  // The focus ring; until its panels exist, what it would show goes to the log.
  gp::EventMonitors headlessMonitors;
  gp::EventMonitors& monitors = application ? application->monitors() : headlessMonitors;
  std::shared_ptr<gp::TerminalFocusRing> ring;
  wiring.focusRing = [&](gp::AppController& c) -> std::unique_ptr<gp::FocusRingService> {
    ring = gp::makeFocusRing(c.services(), settings, monitors, paths.dataDir,
                             std::make_shared<gp::RecordingRingDisplay>(&platform.log()));
    return std::make_unique<gp::FocusRingLink>(ring);
  };
  wiring.history = std::make_shared<gp::ProjectHistory>(paths.dataDir, paths.claudeJson,
                                                       platform.wallClock());
  auto controller = gp::AppController::create(platform.services(), settings, std::move(wiring));
  controller->applicationDidFinishLaunching();
  platform.log().log("GP app:", "watching " + controller->dataDir() + " and " + controller->sessionsDir());

  gp::LoopHandle stopSource;
  if (stopFd >= 0) {
    stopSource = platform.loop().addFdSource(stopFd, [&platform, stopFd] {
      signalfd_siginfo info;
      while (read(stopFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      }
      platform.loop().stop();
    });
  }
  platform.loop().run();

  stopSource.invalidate();
  controller.reset();
  ring.reset();
  tray.reset();
  application.reset();
  x11.reset();
  gp::AppSettings::setShared(nullptr);
  if (stopFd >= 0) close(stopFd);
  return 0;
}
