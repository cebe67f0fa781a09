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
#include "app/program/LinuxAppServices.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ProjectHistory.h"
#include "app/widgets/AppIcon.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"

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

  gp::AppController::Wiring wiring;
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
  gp::AppSettings::setShared(nullptr);
  if (stopFd >= 0) close(stopFd);
  return 0;
}
