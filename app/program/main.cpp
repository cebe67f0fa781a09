// Entry of the tray app. Reads one optional argument, `--hotkey <word>`
// (CommandLine.h). Makes sure it is the only copy of the user (a later start
// asks this one to open its window, or to run the hot key's action, and
// ends), builds the services once, the desktop and its one application object, installs the settings, starts
// the controller with the real shell and runs the main loop until SIGINT,
// SIGTERM or Quit. It ends within a second of a signal whatever a scan is
// doing: the scan gives up at its stop flag, and a scan stuck in a read that
// does not return is not waited for.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/JumpShellActions.h"
#include "app/attention/ToastManager.h"
#include "app/core/AppController.h"
#include "app/core/ScanWork.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/core/HeadlessAlerts.h"
#include "app/focusring/FocusRingLink.h"
#include "app/focusring/PanelRingDisplay.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/program/AppDesktop.h"
#include "app/program/AttentionWiring.h"
#include "app/program/CommandLine.h"
#include "app/program/DesktopChoice.h"
#include "app/program/FocusRingWiring.h"
#include "app/program/LinuxAppServices.h"
#include "app/program/MainWindowWiring.h"
#include "app/program/SingleInstance.h"
#include "app/program/SessionListWiring.h"
#include "app/program/SettingsPaneWiring.h"
#include "app/program/ShellWiring.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/shell/BasicShellActions.h"
#include "app/shell/ProjectHistory.h"
#include "app/shell/WindowAlerts.h"
#include "app/usage/EventsLog.h"
#include "app/widgets/AppIcon.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/ExitDeadline.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"

namespace {

// From the signal to the end of the process, at most.
constexpr double kStopSeconds = 0.9;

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

// Ending the application (Quit, a signal) ends the main loop; becoming
// active again and being opened again go to the controller, which brings a
// parked main window back.
class ProgramDelegate final : public gp::ApplicationDelegate {
 public:
  explicit ProgramDelegate(gp::RunLoop& loop) : loop_(loop) {}
  void setController(std::shared_ptr<gp::AppController> controller) { controller_ = std::move(controller); }
  void applicationWillTerminate(gp::Application&) override { loop_.stop(); }
  void applicationDidBecomeActive(gp::Application&) override {
    if (controller_) controller_->applicationDidBecomeActive();
  }
  bool applicationShouldHandleReopen(gp::Application&, bool) override {
    return controller_ ? controller_->applicationShouldHandleReopen() : true;
  }

 private:
  gp::RunLoop& loop_;
  std::shared_ptr<gp::AppController> controller_;
};

std::optional<gp::Appearance> appearanceFor(gp::AppSettings::Appearance setting) {
  switch (setting) {
    case gp::AppSettings::Appearance::light: return gp::Appearance::Light;
    case gp::AppSettings::Appearance::dark: return gp::Appearance::Dark;
    case gp::AppSettings::Appearance::system: break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const auto command = gp::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command) {
    std::fprintf(stderr, "glimmerpod: %s\n%s\n", command.error().message.c_str(), gp::kUsage);
    return 2;
  }
  gp::shareOneAllocatorArena();
  const int stopFd = blockStopSignals();
  // A closed standard error must not end the app on the next log line.
  signal(SIGPIPE, SIG_IGN);

  gp::LinuxAppServices platform;
  for (const std::string& problem : platform.problems()) platform.log().log("GP app:", problem);
  const gp::DiscoveryPaths paths = gp::DiscoveryPaths::underHome(platform.home());

  // Before any window or tray icon: a second copy only asks the first to open again.
  gp::SingleInstance instance(gp::InstancePlace::forUser(platform.environment(), platform.home()), platform.log());
  if (instance.anotherCopyRuns()) {
    if (stopFd >= 0) close(stopFd);
    return command->hotKey ? instance.handOverHotKey(*command->hotKey) : instance.handOver();
  }
  // A hot key's press is for a running copy; it does not start the app.
  if (command->hotKey) {
    platform.log().log("GP app:", "no running copy to hand the hot key to");
    if (stopFd >= 0) close(stopFd);
    return 1;
  }

  // The desktop: the display's windows and tray when one is reachable.
  gp::AppDesktop desktop(platform, gp::chooseDesktop(platform.environment()));
  // Frames reuse their buffers only where windows are drawn; headless, the
  // allocator gives freed memory back as usual.
  if (desktop.kind() != gp::DesktopKind::Headless) gp::keepFrameBuffersInHeap();
  for (const std::string& note : desktop.notes()) platform.log().log("GP app:", note);
  gp::Application& application = desktop.application();
  // The largest logo shown is 34 points: 64 at twice the pixels stays sharp
  // up to 3.7 times, at a quarter of the memory of the 128-point default.
  application.setApplicationIconImage(gp::appIconImage(64));
  // Headless, no window is seen: its animations only land where they end.
  application.setShowsAnimationFrames(desktop.kind() != gp::DesktopKind::Headless);
  ProgramDelegate delegate(platform.loop());
  application.setDelegate(&delegate);

  gp::AppSettings settings(platform.defaults(), platform.notifications(), paths.dataDir);
  gp::AppSettings::setShared(&settings);
  // Alert sounds stored under another desktop's names become the sound theme's, once.
  if (auto migrated = settings.migrateOlderSoundNames(); !migrated)
    platform.log().log("GP app:", "the stored alert sounds keep their older names: " + migrated.error().message);
  else if (*migrated > 0)
    platform.log().log("GP app:", "the stored alert sounds now name the sound theme's sounds");
  settings.setAppearanceApplier(
      [&application](gp::AppSettings::Appearance appearance) { application.setAppearance(appearanceFor(appearance)); });

  // The Stats tab's own reader of the events log: it holds the whole log's
  // events while the tab shows (the scans keep only the live terminals').
  gp::EventsLog statsLog;
  gp::WidgetContext widgets(settings, platform.wallClock(), application);
  gp::AppServices services = platform.services();
  // Until the attention floor attaches its jumps, clicks on rows are logged.
  gp::BasicShellActions basicActions(application, *services.desktop.spaces, platform.log());
  gp::JumpShellActions actions(basicActions);
  // The toasts, their tiles ringed by the focus ring's ring view.
  auto toasts = std::make_shared<gp::ToastManager>(gp::ToastManager::Parts{
      application, widgets, gp::makeToastTileRings(widgets), {}, &platform.log(), gp::giveBackFreeHeap});
  // Made once the controller exists; every change of a combination after
  // the launch goes through it.
  std::unique_ptr<gp::GlobalHotKeys> hotKeys;
  std::shared_ptr<gp::AppController> controller;
  const gp::Calendar calendar = gp::Calendar::fromEnvironment(platform.environment());
  auto history = std::make_shared<gp::ProjectHistory>(paths.dataDir, paths.claudeJson, platform.wallClock());
  // Where the next Settings tab opens; it outlives the windows a theme pick rebuilds.
  gp::SettingsDeepLink settingsLink;
  // One emoji picker for the popover's list and the main window's, and the
  // desktop's alert sound for what a list refuses.
  const gp::SessionListLinks lists = gp::makeSessionListLinks(widgets, services.desktop);
  gp::MainWindowWiring mainWindow{widgets, application, *history, calendar, platform.home(),
                                  [&statsLog]() -> gp::EventsLog* { return &statsLog; },
                                  paths.eventsLog,
                                  gp::makeSettingsPaneFactory({widgets, application, services.desktop,
                                                               platform.defaults(), settingsLink,
                                                               [&hotKeys] { return hotKeys.get(); },
                                                               [toasts] { toasts->refreshHighlights(); },
                                                               platform.home()}),
                                  lists,
                                  &services.queues,
                                  services.giveBackFreeMemory};
  const gp::ShellEnvironment shellEnv{application,
                                      widgets,
                                      platform.wallClock(),
                                      *services.desktop.accessibility,
                                      actions,
                                      calendar,
                                      gp::makeMainWindowFactory(std::move(mainWindow)),
                                      [&hotKeys](gp::HotKeyAction action, const std::optional<gp::HotKeyCombo>& combo) {
                                        if (hotKeys) hotKeys->rebind(action, combo);
                                      },
                                      lists};

  gp::AppController::Wiring wiring;
  wiring.shell = [&shellEnv](const gp::ShellLinks& links) { return gp::makeShell(links, shellEnv); };
  // The focus ring: its panels on the desktop; headless, what it would show goes to the log.
  std::shared_ptr<gp::TerminalFocusRing> ring;
  wiring.focusRing = [&](const gp::FocusRingLinks& links) -> std::unique_ptr<gp::FocusRingService> {
    std::shared_ptr<gp::RingDisplay> display;
    if (desktop.kind() == gp::DesktopKind::Headless) {
      display = std::make_shared<gp::RecordingRingDisplay>(&platform.log());
    } else {
      display = std::make_shared<gp::PanelRingDisplay>(application, widgets);
    }
    // On a display, a terminal's window is found from the window list: its
    // terminals have no accessibility tree.
    std::shared_ptr<const gp::RingWindows> windows;
    if (desktop.usesDisplayServices()) windows = gp::makeWindowListRingWindows(services);
    ring = gp::makeFocusRing(services, settings, application.monitors(), links.dataDir, std::move(display),
                             std::move(windows));
    return std::make_unique<gp::FocusRingLink>(ring);
  };
  // Attention: toasts, ring flashes, the automatic jumps and the jump road,
  // which the shell's actions reach once it is built.
  wiring.attention = [&](const gp::AttentionLinks& links) {
    return gp::makeAttention(links, gp::AttentionEnvironment{services, settings, actions, toasts, ring});
  };
  wiring.history = history;
  // Alerts show in alert windows on a display; headless, and on the simulated
  // desktop where nobody could answer them, they go to the log. The hot keys
  // report a refused combination through the same presenter.
  std::shared_ptr<gp::AlertPresenter> alerts;
  if (desktop.kind() == gp::DesktopKind::X11) {
    alerts = std::make_shared<gp::WindowAlerts>(application);
  } else {
    alerts = std::make_shared<gp::HeadlessAlerts>(platform.log());
  }
  wiring.alerts = alerts;
  // Headless, the main window is built only when asked for (a later start
  // of the app): at launch it would hold megabytes nobody can see.
  wiring.openMainWindowAtLaunch = desktop.kind() != gp::DesktopKind::Headless;
  controller = gp::AppController::create(services, settings, std::move(wiring));
  delegate.setController(controller);
  // The start-up sequence binds both actions.
  hotKeys = std::make_unique<gp::GlobalHotKeys>(
      gp::GlobalHotKeys::Parts{controller->hotKeys(), platform.defaults(), settings, *alerts, platform.log(),
                               services.desktop.keyNames.get()});
  controller->applicationDidFinishLaunching();
  hotKeys->logLaunchRefusals();
  platform.log().log("GP app:", "watching " + controller->dataDir() + " and " + controller->sessionsDir());
  // A later start of the app opens the window again, as a click on the app
  // would; one with `--hotkey` runs that action, as its key would.
  instance.listen(
      platform.loop(), platform.mediaClock(), [&application] { application.reopen(); },
      [&controller](gp::HotKeyAction action) { controller->hotKeys().fire(action); });

  gp::LoopHandle stopSource;
  if (stopFd >= 0) {
    stopSource = platform.loop().addFdSource(stopFd, [&application, &controller, stopFd] {
      signalfd_siginfo info;
      while (read(stopFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      }
      controller->stopScans();
      application.terminate();
    });
  }
  platform.loop().run();

  // Ending the controller waits for a scan still running; it gives up soon
  // at the stop flag, and if it does not, the process ends without it.
  gp::ExitDeadline deadline(kStopSeconds, 0, "GP app: a scan did not stop in time; leaving without it");
  stopSource.invalidate();
  hotKeys.reset();
  delegate.setController(nullptr);
  controller->stopScans();
  controller.reset();
  // A shown ring's follow step may be waiting for the stopped loop: the
  // ring's queue ends (letting it go) before the ring does.
  if (ring) ring->stopWork();
  ring.reset();
  toasts.reset();
  application.setDelegate(nullptr);
  gp::AppSettings::setShared(nullptr);
  // What the queues posted while the loop stood still (a ring let go on the
  // main thread, …) is dropped while the desktop it may refer to stands.
  platform.loop().discardPendingWork();
  deadline.cancel();
  if (stopFd >= 0) close(stopFd);
  return 0;
}
