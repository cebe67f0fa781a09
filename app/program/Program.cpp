#include "app/program/Program.h"

#include <string>
#include <vector>

#include "app/focusring/FocusRingLink.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/program/AttentionWiring.h"
#include "app/program/FocusRingWiring.h"
#include "app/program/InstancePlace.h"
#include "app/program/LinuxAppServices.h"
#include "app/program/MainWindowWiring.h"
#include "app/program/SessionListWiring.h"
#include "app/program/SettingsPaneWiring.h"
#include "app/program/ShellWiring.h"
#include "app/program/SingleInstance.h"
#include "app/program/StopSignals.h"
#include "app/widgets/AppIcon.h"
#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Application.h"

namespace gp {
namespace {

// From the signal to the end of the process, at most.
constexpr double kStopSeconds = 0.9;

// The first of the program's desktops that starts; the log says what the
// user sees first (no tray icon, …), then how the desktop was chosen.
std::unique_ptr<DesktopIntegration> startDesktop(IntegrationContext& context, const DesktopChoice& desktops) {
  std::vector<std::string> refusals;
  std::unique_ptr<DesktopIntegration> desktop =
      startDesktopIntegration(context, desktops.integrations, desktops.candidates(context.environment), refusals);
  for (const std::string& note : desktop->notes()) context.log.log("GP app:", note);
  for (const std::string& refusal : refusals) context.log.log("GP app:", "desktop " + refusal);
  context.log.log("GP app:", std::string("desktop: ") + desktop->name());
  return desktop;
}

// The desktop's application, made ready for what its desktop shows.
Application& readyApplication(DesktopIntegration& desktop) {
  const bool shows = desktop.capabilities().showsWindows;
  // Frames reuse their buffers only where windows are drawn; headless, the
  // allocator gives freed memory back as usual.
  if (shows) keepFrameBuffersInHeap();
  Application& application = desktop.application();
  // The largest logo shown is 34 points: 64 at twice the pixels stays sharp
  // up to 3.7 times, at a quarter of the memory of the 128-point default.
  application.setApplicationIconImage(appIconImage(64));
  // Headless, no window is seen: its animations only land where they end.
  application.setShowsAnimationFrames(shows);
  return application;
}

// The user's settings, applied to the application's appearance.
std::unique_ptr<AppSettings> openSettings(LinuxAppServices& platform, const std::string& dataDir,
                                          Application& application) {
  auto settings = std::make_unique<AppSettings>(platform.defaults(), platform.notifications(), dataDir);
  // Alert sounds stored under another desktop's names become the sound theme's, once.
  if (auto migrated = settings->migrateOlderSoundNames(); !migrated)
    platform.log().log("GP app:", "the stored alert sounds keep their older names: " + migrated.error().message);
  else if (*migrated > 0)
    platform.log().log("GP app:", "the stored alert sounds now name the sound theme's sounds");
  settings->setAppearanceApplier(
      [&application](AppSettings::Appearance appearance) { application.setAppearance(appearanceFor(appearance)); });
  return settings;
}

}  // namespace

Program::Program(LinuxAppServices& platform, SingleInstance& instance, StopSignals& signals,
                 const DesktopChoice& desktops)
    : platform_(platform),
      instance_(instance),
      paths_(DiscoveryPaths::underHome(platform.home())),
      bus_(platform.loop(), platform.environment().get("DBUS_SESSION_BUS_ADDRESS").value_or("")),
      context_{platform.loop(),
               platform.mediaClock(),
               platform.environment(),
               platform.log(),
               platform.processes(),
               platform.home(),
               InstancePlace::forUser(platform.environment(), platform.home()).folder,
               [&platform] { platform.loop().stop(); },
               bus_},
      desktop_(startDesktop(context_, desktops)),
      capabilities_(desktop_->capabilities()),
      application_(readyApplication(*desktop_)),
      settings_(openSettings(platform, paths_.dataDir, application_)),
      sharedSettings_(*settings_),
      widgets_(*settings_, platform.wallClock(), application_),
      services_(platform.services(desktop_->services())),
      basicActions_(application_, *services_.desktop.spaces, platform.log()),
      actions_(basicActions_),
      pendingWork_{platform.loop()},
      toasts_(std::make_shared<ToastManager>(ToastManager::Parts{
          application_, widgets_, makeToastTileRings(widgets_), {}, &platform.log(),
          [&application = application_] { application.giveBackDrawingMemory(); }})),
      hotKeyCenter_(*services_.desktop.hotKeys),
      calendar_(Calendar::fromEnvironment(platform.environment())),
      history_(std::make_shared<ProjectHistory>(paths_.dataDir, paths_.claudeJson, platform.wallClock())),
      lists_(makeSessionListLinks(widgets_, services_.desktop)),
      alerts_(desktop_->makeAlerts(platform.log())),
      hotKeys_(GlobalHotKeys::Parts{hotKeyCenter_, platform.defaults(), *settings_, *alerts_, platform.log(),
                                    services_.desktop.keyNames.get()}),
      controller_(AppController::create(services_, *settings_, wiring())),
      delegate_(application_, platform.loop(), *controller_),
      stopSignal_(watchStopSignals(signals)) {}

int Program::run() {
  // The start-up sequence binds both actions' keys.
  controller_->applicationDidFinishLaunching();
  hotKeys_.logLaunchRefusals();
  platform_.log().log("GP app:", "watching " + controller_->dataDir() + " and " + controller_->sessionsDir());
  // A later start of the app opens the window again, as a click on the app
  // would; one with `--hotkey` runs that action, as its key would.
  instance_.listen(
      platform_.loop(), platform_.mediaClock(), [this] { application_.reopen(); },
      [this](HotKeyAction action) { hotKeyCenter_.fire(action); });
  platform_.loop().run();
  exitDeadline_.emplace(kStopSeconds, 0, "GP app: a scan did not stop in time; leaving without it");
  return 0;
}

AppController::Wiring Program::wiring() {
  AppController::Wiring wiring;
  wiring.shell = [this](const ShellLinks& links) { return makeShellFloor(links); };
  wiring.focusRing = [this](const FocusRingLinks& links) { return makeFocusRingFloor(links); };
  wiring.attention = [this](const AttentionLinks& links) { return makeAttentionFloor(links); };
  wiring.history = history_;
  wiring.hotKeys = &hotKeyCenter_;
  wiring.alerts = alerts_;
  wiring.openMainWindowAtLaunch = capabilities_.showsWindows;
  return wiring;
}

std::unique_ptr<ShellServices> Program::makeShellFloor(const ShellLinks& links) {
  MainWindowWiring mainWindow{widgets_,
                              application_,
                              *history_,
                              calendar_,
                              platform_.home(),
                              [this]() -> EventsLog* { return &statsLog_; },
                              paths_.eventsLog,
                              makeSettingsPaneFactory({widgets_, application_, services_.desktop,
                                                       platform_.defaults(), settingsLink_,
                                                       [this] { return &hotKeys_; },
                                                       [toasts = toasts_] { toasts->refreshHighlights(); },
                                                       platform_.home()}),
                              lists_,
                              &services_.queues,
                              services_.giveBackFreeMemory};
  const ShellEnvironment environment{application_,
                                     widgets_,
                                     platform_.wallClock(),
                                     *services_.desktop.accessibility,
                                     actions_,
                                     calendar_,
                                     makeMainWindowFactory(std::move(mainWindow)),
                                     [this](HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
                                       hotKeys_.rebind(action, combo);
                                     },
                                     lists_,
                                     services_.desktop.workspace.get()};
  return makeShell(links, environment);
}

// The focus ring: its panels on the desktop; headless, what it would show
// goes to the log.
std::unique_ptr<FocusRingService> Program::makeFocusRingFloor(const FocusRingLinks& links) {
  std::shared_ptr<RingDisplay> display = desktop_->makeRingDisplay(widgets_, platform_.log());
  // On a display, a terminal's window is found from the window list: its
  // terminals have no accessibility tree.
  std::shared_ptr<const RingWindows> windows;
  if (capabilities_.realWindowList) windows = makeWindowListRingWindows(services_);
  ring_.ring = makeFocusRing(services_, *settings_, application_.monitors(), links.dataDir, std::move(display),
                             std::move(windows));
  return std::make_unique<FocusRingLink>(ring_.ring);
}

// Attention: toasts, ring flashes, the automatic jumps and the jump road,
// which the shell's actions reach once it is built.
std::unique_ptr<AttentionServices> Program::makeAttentionFloor(const AttentionLinks& links) {
  AttentionEnvironment environment{services_, *settings_, actions_, toasts_, ring_.ring};
  // On a display, which terminal a window shows is told from the window
  // list, as the ring finds a terminal's window.
  if (capabilities_.realWindowList) environment.terminalShownIn = makeTerminalShownIn(services_, bus_.get());
  return makeAttention(links, environment);
}

Subscription Program::watchStopSignals(StopSignals& signals) {
  LoopHandle watch = signals.watch(platform_.loop(), [this] {
    controller_->stopScans();
    application_.terminate();
  });
  return Subscription([watch] { watch.invalidate(); });
}

Program::PendingWorkDrop::~PendingWorkDrop() { loop.discardPendingWork(); }

Program::FocusRingHold::~FocusRingHold() {
  if (ring) ring->stopWork();
}

}  // namespace gp
