#include "app/core/AppController.h"

#include <unistd.h>

#include "app/core/standins/BasicAttention.h"
#include "app/core/probe/ChildProbeLauncher.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/core/standins/HeadlessAlerts.h"
#include "app/core/standins/HeadlessFocusRing.h"
#include "app/core/standins/HeadlessShell.h"
#include "app/core/ScanWork.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {
namespace {

UsageProbe::Options probeOptions(UsageProbe::Options options, const std::string& home,
                                 const std::string& dataDir) {
  if (options.home.empty()) options.home = home;
  if (options.dataDir.empty()) options.dataDir = dataDir;
  return options;
}

template <typename T>
std::shared_ptr<T> orElse(std::shared_ptr<T> given, const std::function<std::shared_ptr<T>()>& make) {
  return given ? std::move(given) : make();
}

}  // namespace

std::shared_ptr<AppController> AppController::create(AppServices services, AppSettings& settings,
                                                     Wiring wiring) {
  return std::shared_ptr<AppController>(
      new AppController(std::move(services), settings, std::move(wiring)));
}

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
                             *services_.desktop.accessibility, *services_.desktop.windowList},
          DiscoveryPaths::underHome(services_.home), launchTime_)),
      hotKeys_(*services_.desktop.hotKeys),
      probe_(probeOptions(std::move(wiring.probe), services_.home, dataDir_), services_.loop,
             services_.wall, services_.media, *launcher_,
             [&settings] { return settings.usageProbeEnabled(); }),
      axPrompt_(*services_.desktop.accessibility, *services_.desktop.workspace, *alerts_, settings,
                ::getpid()),
      changeLog_(services_.log) {
  shell_ = wiring.shell ? wiring.shell(*this)
                       : std::make_unique<HeadlessShell>([this] { windowWillShow(); });
  ring_ = wiring.focusRing ? wiring.focusRing(*this) : std::make_unique<HeadlessFocusRing>(settings_);
  attention_ = wiring.attention
                   ? wiring.attention(*this)
                   : std::make_unique<BasicAttention>(dataDir_, *services_.desktop.workspace,
                                                      std::string(kAppBundleIdentifier),
                                                      [this] { refresh(); });

  RefreshPipeline::Options options;
  options.onRequest = [this] { shell_->sampleMenuBands(); };
  options.debugLog = debug_ ? &services_.log : nullptr;
  // The scan holds the scan work, never the controller: a scan still running
  // while the controller goes touches nothing of it.
  pipeline_ = std::make_unique<RefreshPipeline>(
      services_.loop, services_.media, scanQueue_, [work = scanWork_] { return work->scan(); },
      [this](ScanResult result) { applyScan(std::move(result)); }, std::move(options));
  watchers_ = std::make_unique<StateWatchers>(services_.loop, services_.fileEvents,
                                              services_.directoryWatchers, [this] { refresh(); });
}

AppController::~AppController() {
  // Loop registrations outlive their handles unless ended here.
  dataTimer_.invalidate();
  animTimer_.invalidate();
  flashTimer_.invalidate();
}

bool AppController::applicationShouldHandleReopen() {
  if (!shell_->isMainWindowShown()) shell_->showMainWindow(MainTab::sessions);
  return true;
}

void AppController::applicationDidBecomeActive() {
  if (shell_->isMainWindowParked()) shell_->showMainWindow(shell_->mainWindowTab());
}

void AppController::refresh() { pipeline_->refresh(); }

void AppController::windowWillShow() {
  refresh();
  usage_ = probe_.load();
  (void)probe_.request(UsageProbe::kWindowOpenMinAge);
}

void AppController::requestForceAXScan() { scanWork_->requestForceAXScan(); }

}  // namespace gp
