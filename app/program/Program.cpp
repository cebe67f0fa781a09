#include "app/program/Program.h"

#include <memory>
#include <string>

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/JumpShellActions.h"
#include "app/attention/ToastManager.h"
#include "app/core/AppController.h"
#include "app/core/ScanWork.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/focusring/FocusRingLink.h"
#include "app/focusring/RingDisplay.h"
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/program/AttentionWiring.h"
#include "app/program/FocusRingWiring.h"
#include "app/program/InstancePlace.h"
#include "app/program/LinuxAppServices.h"
#include "app/program/MainWindowWiring.h"
#include "app/program/ProgramDelegate.h"
#include "app/program/SessionListWiring.h"
#include "app/program/SettingsPaneWiring.h"
#include "app/program/ShellWiring.h"
#include "app/program/SingleInstance.h"
#include "app/program/StopSignals.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/shell/BasicShellActions.h"
#include "app/shell/ProjectHistory.h"
#include "app/usage/EventsLog.h"
#include "app/widgets/AppIcon.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/ExitDeadline.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"

namespace gp {
namespace {

// From the signal to the end of the process, at most.
constexpr double kStopSeconds = 0.9;

}  // namespace

int runProgram(LinuxAppServices& platform, SingleInstance& instance, StopSignals& signals,
               const DesktopChoice& desktops) {
  const DiscoveryPaths paths = DiscoveryPaths::underHome(platform.home());
  // The process's one session-bus connection, made when a desktop first
  // speaks on the bus; it outlives the desktop.
  SessionBusLink bus(platform.loop(), platform.environment().get("DBUS_SESSION_BUS_ADDRESS").value_or(""));
  IntegrationContext context{platform.loop(),
                             platform.mediaClock(),
                             platform.environment(),
                             platform.log(),
                             platform.processes(),
                             platform.home(),
                             InstancePlace::forUser(platform.environment(), platform.home()).folder,
                             [&platform] { platform.loop().stop(); },
                             bus};
  // The desktop: the first integration that starts, by name.
  std::vector<std::string> refusals;
  std::unique_ptr<DesktopIntegration> desktop =
      startDesktopIntegration(context, desktops.integrations, desktops.candidates(platform.environment()), refusals);
  // What the user sees first (no tray icon, …), then how the desktop was chosen.
  for (const std::string& note : desktop->notes()) platform.log().log("GP app:", note);
  for (const std::string& refusal : refusals) platform.log().log("GP app:", "desktop " + refusal);
  platform.log().log("GP app:", std::string("desktop: ") + desktop->name());
  const DesktopCapabilities& capabilities = desktop->capabilities();
  // Frames reuse their buffers only where windows are drawn; headless, the
  // allocator gives freed memory back as usual.
  if (capabilities.showsWindows) keepFrameBuffersInHeap();
  Application& application = desktop->application();
  // The largest logo shown is 34 points: 64 at twice the pixels stays sharp
  // up to 3.7 times, at a quarter of the memory of the 128-point default.
  application.setApplicationIconImage(appIconImage(64));
  // Headless, no window is seen: its animations only land where they end.
  application.setShowsAnimationFrames(capabilities.showsWindows);
  ProgramDelegate delegate(platform.loop());
  application.setDelegate(&delegate);

  AppSettings settings(platform.defaults(), platform.notifications(), paths.dataDir);
  AppSettings::setShared(&settings);
  // Alert sounds stored under another desktop's names become the sound theme's, once.
  if (auto migrated = settings.migrateOlderSoundNames(); !migrated)
    platform.log().log("GP app:", "the stored alert sounds keep their older names: " + migrated.error().message);
  else if (*migrated > 0)
    platform.log().log("GP app:", "the stored alert sounds now name the sound theme's sounds");
  settings.setAppearanceApplier(
      [&application](AppSettings::Appearance appearance) { application.setAppearance(appearanceFor(appearance)); });

  // The Stats tab's own reader of the events log: it holds the whole log's
  // events while the tab shows (the scans keep only the live terminals').
  EventsLog statsLog;
  WidgetContext widgets(settings, platform.wallClock(), application);
  AppServices services = platform.services(desktop->services());
  // Until the attention floor attaches its jumps, clicks on rows are logged.
  BasicShellActions basicActions(application, *services.desktop.spaces, platform.log());
  JumpShellActions actions(basicActions);
  // The toasts, their tiles ringed by the focus ring's ring view.
  auto toasts = std::make_shared<ToastManager>(ToastManager::Parts{
      application, widgets, makeToastTileRings(widgets), {}, &platform.log(),
      [&application] { application.giveBackDrawingMemory(); }});
  // The actions' system-wide keys: the controller binds them at launch, a
  // later start of the app fires them.
  GlobalHotKeyCenter hotKeyCenter(*services.desktop.hotKeys);
  // Made once the controller exists; every change of a combination after
  // the launch goes through it.
  std::unique_ptr<GlobalHotKeys> hotKeys;
  std::shared_ptr<AppController> controller;
  const Calendar calendar = Calendar::fromEnvironment(platform.environment());
  auto history = std::make_shared<ProjectHistory>(paths.dataDir, paths.claudeJson, platform.wallClock());
  // Where the next Settings tab opens; it outlives the windows a theme pick rebuilds.
  SettingsDeepLink settingsLink;
  // One emoji picker for the popover's list and the main window's, and the
  // desktop's alert sound for what a list refuses.
  const SessionListLinks lists = makeSessionListLinks(widgets, services.desktop);
  MainWindowWiring mainWindow{widgets, application, *history, calendar, platform.home(),
                                  [&statsLog]() -> EventsLog* { return &statsLog; },
                                  paths.eventsLog,
                                  makeSettingsPaneFactory({widgets, application, services.desktop,
                                                               platform.defaults(), settingsLink,
                                                               [&hotKeys] { return hotKeys.get(); },
                                                               [toasts] { toasts->refreshHighlights(); },
                                                               platform.home()}),
                                  lists,
                                  &services.queues,
                                  services.giveBackFreeMemory};
  const ShellEnvironment shellEnv{application,
                                      widgets,
                                      platform.wallClock(),
                                      *services.desktop.accessibility,
                                      actions,
                                      calendar,
                                      makeMainWindowFactory(std::move(mainWindow)),
                                      [&hotKeys](HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
                                        if (hotKeys) hotKeys->rebind(action, combo);
                                      },
                                      lists,
                                      services.desktop.workspace.get()};

  AppController::Wiring wiring;
  wiring.shell = [&shellEnv](const ShellLinks& links) { return makeShell(links, shellEnv); };
  // The focus ring: its panels on the desktop; headless, what it would show goes to the log.
  std::shared_ptr<TerminalFocusRing> ring;
  wiring.focusRing = [&](const FocusRingLinks& links) -> std::unique_ptr<FocusRingService> {
    std::shared_ptr<RingDisplay> display = desktop->makeRingDisplay(widgets, platform.log());
    // On a display, a terminal's window is found from the window list: its
    // terminals have no accessibility tree.
    std::shared_ptr<const RingWindows> windows;
    if (capabilities.realWindowList) windows = makeWindowListRingWindows(services);
    ring = makeFocusRing(services, settings, application.monitors(), links.dataDir, std::move(display),
                             std::move(windows));
    return std::make_unique<FocusRingLink>(ring);
  };
  // Attention: toasts, ring flashes, the automatic jumps and the jump road,
  // which the shell's actions reach once it is built.
  wiring.attention = [&](const AttentionLinks& links) {
    // On a display, which terminal a window shows is told from the window
    // list, as the ring finds a terminal's window.
    AttentionEnvironment environment{services, settings, actions, toasts, ring};
    if (capabilities.realWindowList) environment.terminalShownIn = makeTerminalShownIn(services, bus.address());
    return makeAttention(links, environment);
  };
  wiring.history = history;
  wiring.hotKeys = &hotKeyCenter;
  // Alerts show in alert windows on a display; headless, where nobody could
  // answer them, they go to the log. The hot keys
  // report a refused combination through the same presenter.
  std::shared_ptr<AlertPresenter> alerts = desktop->makeAlerts(platform.log());
  wiring.alerts = alerts;
  wiring.openMainWindowAtLaunch = capabilities.showsWindows;
  controller = AppController::create(services, settings, std::move(wiring));
  delegate.setController(controller);
  // The start-up sequence binds both actions.
  hotKeys = std::make_unique<GlobalHotKeys>(
      GlobalHotKeys::Parts{hotKeyCenter, platform.defaults(), settings, *alerts, platform.log(),
                               services.desktop.keyNames.get()});
  controller->applicationDidFinishLaunching();
  hotKeys->logLaunchRefusals();
  platform.log().log("GP app:", "watching " + controller->dataDir() + " and " + controller->sessionsDir());
  // A later start of the app opens the window again, as a click on the app
  // would; one with `--hotkey` runs that action, as its key would.
  instance.listen(
      platform.loop(), platform.mediaClock(), [&application] { application.reopen(); },
      [&hotKeyCenter](HotKeyAction action) { hotKeyCenter.fire(action); });

  LoopHandle stopSource = signals.watch(platform.loop(), [&application, &controller] {
    controller->stopScans();
    application.terminate();
  });
  platform.loop().run();

  // Ending the controller waits for a scan still running; it gives up soon
  // at the stop flag, and if it does not, the process ends without it.
  ExitDeadline deadline(kStopSeconds, 0, "GP app: a scan did not stop in time; leaving without it");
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
  AppSettings::setShared(nullptr);
  // What the queues posted while the loop stood still (a ring let go on the
  // main thread, …) is dropped while the desktop it may refer to stands.
  platform.loop().discardPendingWork();
  deadline.cancel();
  return 0;
}

}  // namespace gp
