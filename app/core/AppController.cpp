/*
 * Builds the app's core, connects it to the shell, focus ring and attention floors, and forwards
 * user actions to them. File changes and explicit requests go to the refresh pipeline, which runs
 * the scan work on its serial queue and hands the result to applyScan(). Apart from the request
 * for a forced accessibility scan, the public actions here check that they run on the main thread.
 */
#include "app/core/AppController.h"

#include <unistd.h>

#include "app/core/probe/ChildProbeLauncher.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/core/HeadlessAlerts.h"
#include "app/core/ScanWork.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadChecks.h"

namespace gp {
namespace {

UsageProbe::Options probeOptions(UsageProbe::Options options, const std::string& home,
                                 const std::string& dataDir) {
  // Only empty fields are filled, so a home or data directory chosen by the caller stays.
  if (options.home.empty()) options.home = home;
  if (options.dataDir.empty()) options.dataDir = dataDir;
  return options;
}

template <typename T>
std::shared_ptr<T> orElse(std::shared_ptr<T> given, const std::function<std::shared_ptr<T>()>& make) {
  // The fallback is built only when nothing was given, so no default is made and thrown away.
  return given ? std::move(given) : make();
}

}  // namespace

std::shared_ptr<AppController> AppController::create(AppServices services, AppSettings& settings,
                                                     Wiring wiring) {
  return std::shared_ptr<AppController>(
      new AppController(std::move(services), settings, std::move(wiring)));
}

// The wiring is used up in pieces: alerts, history, probe launcher and probe options are moved out
// here, while the window flag and the floor factories are read in the body. The settings are kept
// by reference and must outlive the controller. So must a hot key centre passed in; without one
// the controller owns its own, and hotKeys_ refers to whichever applies.
AppController::AppController(AppServices services, AppSettings& settings, Wiring wiring)
    : services_(std::move(services)),
      settings_(settings),
      dataDir_(DiscoveryPaths::underHome(services_.home).dataDir),
      sessionsDir_(DiscoveryPaths::underHome(services_.home).sessionsDir),
      launchTime_(services_.wall.now()),
      debug_(services_.environment.has("GP_DEBUG")),
      alerts_(orElse<AlertPresenter>(std::move(wiring.alerts),
                                     [&] { return std::make_shared<HeadlessAlerts>(services_.log); })),
      history_(std::move(wiring.history)),
      launcher_(orElse<ProbeLauncher>(std::move(wiring.probeLauncher),
                                      [&] { return std::make_shared<ChildProbeLauncher>(reaper_); })),
      model_(settings, services_.wall),
      scanQueue_(services_.queues.makeSerial(kScanQueueLabel)),
      jumpQueue_(services_.queues.makeSerial(kJumpQueueLabel)),
      editorCache_(services_.defaults),
      scanWork_(std::make_shared<ScanWork>(
          ScanWork::Services{services_.processes, services_.wall, settings, *services_.desktop.workspace,
                             *services_.desktop.accessibility, *services_.desktop.windowList,
                             services_.makeFileEvents, services_.giveBackFreeMemory},
          DiscoveryPaths::underHome(services_.home), launchTime_, *scanQueue_)),
      ownHotKeys_(wiring.hotKeys ? nullptr : std::make_unique<GlobalHotKeyCenter>(*services_.desktop.hotKeys)),
      hotKeys_(wiring.hotKeys ? *wiring.hotKeys : *ownHotKeys_),
      probe_(probeOptions(std::move(wiring.probe), services_.home, dataDir_), services_.loop,
             services_.wall, services_.media, *launcher_,
             [&settings] { return settings.usageProbeEnabled(); }),
      axPrompt_(*services_.desktop.accessibility, *services_.desktop.workspace, *alerts_, settings,
                ::getpid()),
      changeLog_(services_.log) {
  GP_CHECK_MAIN(services_.loop);
  openMainWindowAtLaunch_ = wiring.openMainWindowAtLaunch;
  // The floors receive a controller that is still being built. A factory may keep these links but
  // must not call refresh() through them, since pipeline_ is null until the end of the
  // constructor.
  const ShellLinks shellLinks{
      .sessions = *this, .requests = *this, .dataDir = dataDir_, .model = model_};
  // The program wires every floor above the core (tests wire stand-ins).
  GP_CHECK(wiring.shell && wiring.focusRing && wiring.attention, "the shell, ring and attention are wired");
  // Shell and ring come before attention, whose links dereference both.
  shell_ = wiring.shell(shellLinks);
  const FocusRingLinks ringLinks{.sessions = *this, .dataDir = dataDir_};
  ring_ = wiring.focusRing(ringLinks);
  const AttentionLinks attentionLinks{.sessions = *this,
                                      .requests = *this,
                                      .dataDir = dataDir_,
                                      .acknowledgements = acknowledgements_,
                                      .checking = checking_,
                                      .shell = *shell_,
                                      .ring = *ring_,
                                      .editorWindows = editorCache_,
                                      .desktopWindows = scanWork_->desktopWatcher(),
                                      .jumpQueue = *jumpQueue_};
  attention_ = wiring.attention(attentionLinks);
  composePublishing();

  RefreshPipeline::Options options;
  // Runs on the pipeline's requests and uses shell_, so the shell must exist before the first one.
  options.onRequest = [this] { shell_->sampleMenuBands(); };
  options.debugLog = debug_ ? &services_.log : nullptr;
  // The scan holds the scan work, never the controller: a scan still running
  // while the controller goes touches nothing of it. Its result publishes
  // through applyScan (AppControllerRefresh.cpp).
  pipeline_ = std::make_unique<RefreshPipeline>(
      services_.loop, services_.media, scanQueue_, [work = scanWork_] { return work->scan(); },
      [this](ScanResult result) { applyScan(std::move(result)); }, std::move(options));
  // Made after the pipeline because the callback goes straight to it. A file change passes
  // kFileChangeSettle along, where refresh() leaves the pipeline's default.
  watchers_ = std::make_unique<StateWatchers>(services_.loop, services_.fileEvents, services_.directoryWatchers,
                                              [this] { pipeline_->refresh(kFileChangeSettle); });
}

AppController::~AppController() {
  // First of all, so that callbacks bound weakly to the controller find nothing while the rest is
  // taken down.
  weak_.invalidateWeakPtrs();
  // A scan under way gives up at its next look at the stop flag: its queue,
  // which goes with the controller, waits for it.
  pipeline_->stop();
  // Stopping the pipeline does not reach into a scan already running; this sets the flag that scan
  // looks at, which keeps the wait for the queue short.
  scanWork_->stop();
  // Loop registrations outlive their handles unless ended here.
  dataTimer_.invalidate();
  animTimer_.invalidate();
  flashTimer_.invalidate();
}

bool AppController::applicationShouldHandleReopen() {
  GP_CHECK_MAIN(services_.loop);
  // A main window already on show keeps its current tab; otherwise it opens on the sessions.
  if (!shell_->isMainWindowShown()) shell_->showMainWindow(MainTab::sessions);
  return true;
}

void AppController::applicationDidBecomeActive() {
  GP_CHECK_MAIN(services_.loop);
  // The popover takes the focus as it opens: that activation is its own.
  if (shell_->isMainWindowParked() && !shell_->isPopoverShown()) shell_->showMainWindow(shell_->mainWindowTab());
}

void AppController::refresh() {
  GP_CHECK_MAIN(services_.loop);
  pipeline_->refresh();
}

// Ends scanning in the destructor's order but leaves the timers and the floors alone, so the
// controller itself stays in use.
void AppController::stopScans() {
  GP_CHECK_MAIN(services_.loop);
  pipeline_->stop();
  scanWork_->stop();
}

void AppController::windowWillShow() {
  GP_CHECK_MAIN(services_.loop);
  refresh();
  // What load() returns is taken at once, before the probe request goes out, so the window need
  // not wait for the probe. The request's own result is ignored.
  usage_ = probe_.load();
  (void)probe_.request(UsageProbe::kWindowOpenMinAge);
}

void AppController::presentAccessibilityPrompt() {
  GP_CHECK_MAIN(services_.loop);
  axPrompt_.present();
}

void AppController::togglePopover() {
  GP_CHECK_MAIN(services_.loop);
  shell_->togglePopover();
}

void AppController::showMainWindow(MainTab tab) {
  GP_CHECK_MAIN(services_.loop);
  shell_->showMainWindow(tab);
}

void AppController::jumpToNextAttention() {
  GP_CHECK_MAIN(services_.loop);
  attention_->jumpToNextAttention();
}

// Unlike its neighbours this has no main-thread check; it touches only the scan work.
void AppController::requestForceAXScan() { scanWork_->requestForceAXScan(); }

}  // namespace gp
