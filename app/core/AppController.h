#pragma once
// The composition root of the running app. It owns the session state (the
// published rows, the usage snapshot, the list model, the acknowledgements
// and "checking" marks), the timers, watchers and observers, and hands the
// work to focused collaborators: the refresh pipeline and its scan work
// (discovery, desktop app, editor windows), the publish pipeline, the state
// watchers, the usage probe, and the services of the higher floors (shell,
// focus ring, attention, project history, alerts), which the program's entry
// wires in. The higher floors see it only through PublishedSessions and
// CoreRequests (see FloorLinks), and the program only through the operations
// below: it hands none of its collaborators out (the core's tests reach them
// through AppControllerPeer).
//
// Construction starts nothing. applicationDidFinishLaunching() runs the
// start-up sequence; from then on timers, file events, observers and hot keys
// drive everything until the process ends. There is no shutdown sequence;
// destroying the controller stops its scans and what it registered. Main thread only
// (checked at every entry point), except where a member says otherwise.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AccessibilityPrompt.h"
#include "app/core/Acknowledgements.h"
#include "app/core/AlertPresenter.h"
#include "app/core/AppServices.h"
#include "app/core/AttentionServices.h"
#include "app/core/CheckingMarks.h"
#include "app/core/CoreRequests.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "app/core/FloorLinks.h"
#include "app/core/FocusRingService.h"
#include "app/core/GlobalHotKeyCenter.h"
#include "app/core/model/ListModel.h"
#include "app/core/model/MainTab.h"
#include "app/core/probe/ProbeLauncher.h"
#include "app/core/ProjectHistoryStore.h"
#include "app/core/PublishedSessions.h"
#include "app/core/PublishPipeline.h"
#include "app/core/RefreshPipeline.h"
#include "app/core/SessionChangeLog.h"
#include "app/core/model/SessionRow.h"
#include "app/core/ShellServices.h"
#include "app/core/StateWatchers.h"
#include "app/core/probe/UsageProbe.h"
#include "app/core/model/UsageSnapshot.h"
#include "platform/foundation/ChildReaper.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Subscription.h"

namespace gp {

class AppSettings;
class ScanWork;
class SerialQueue;

class AppController final : public PublishedSessions,
                            public CoreRequests {
 public:
  static constexpr double kRefreshInterval = 2.5;
  static constexpr double kTickInterval = 0.1;
  static constexpr double kTickTolerance = 0.05;
  static constexpr double kFocusCheckInterval = 0.3;
  // How long the scan after a file change waits for the rest of the writer's
  // burst (a hook run writes several files within a millisecond or so).
  static constexpr double kFileChangeSettle = 0.001;
  static constexpr const char* kScanQueueLabel = "com.glimmerpod.scan";
  static constexpr const char* kJumpQueueLabel = "glimmerpod.jump";

  // The higher floors' services, wired by the program's entry. Each factory
  // is called once, during construction, in this order, with the links its
  // floor works through (never the controller). All three are required; the
  // core's tests fill in stand-ins (tests/support/standins/StandInWiring.h).
  struct Wiring {
    std::function<std::unique_ptr<ShellServices>(const ShellLinks&)> shell;
    std::function<std::unique_ptr<FocusRingService>(const FocusRingLinks&)> focusRing;
    std::function<std::unique_ptr<AttentionServices>(const AttentionLinks&)> attention;
    // The recent projects; none records nothing.
    std::shared_ptr<ProjectHistoryStore> history;
    // How usage probes start; none: real child processes.
    std::shared_ptr<ProbeLauncher> probeLauncher;
    // Modal alerts; none: HeadlessAlerts over the log.
    std::shared_ptr<AlertPresenter> alerts;
    // The actions' system-wide hot keys: the start-up sequence binds them,
    // the program rebinds them from the settings and fires them for a later
    // start of the app. It must outlive the controller. None: a centre of
    // the controller's own over the desktop's hot keys.
    GlobalHotKeyCenter* hotKeys = nullptr;
    // Where the probe looks for `claude` and its script (empty: the usual places).
    UsageProbe::Options probe;
    // The main window opens once launching has finished. Without a display
    // nobody could see it, so there it is built when first asked for.
    bool openMainWindowAtLaunch = true;
  };

  // The services and settings must outlive the controller.
  static std::shared_ptr<AppController> create(AppServices services, AppSettings& settings,
                                               Wiring wiring);
  ~AppController() override;
  AppController(const AppController&) = delete;
  AppController& operator=(const AppController&) = delete;

  // Application delegate -------------------------------------------------------
  // The start-up sequence. Runs once; later calls do nothing.
  void applicationDidFinishLaunching();
  // Closing the main window never quits.
  bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
  // The app was opened again (Dock, Finder): shows the main window on the
  // sessions tab unless it already shows. Always true.
  bool applicationShouldHandleReopen();
  // Brings a parked main window back on its tab.
  void applicationDidBecomeActive();

  // Operations --------------------------------------------------------------------
  // CoreRequests: refresh() returns at once; the scan runs on the scan queue
  // and the newest one publishes.
  void refresh() override;
  void renderRows() override;
  // The app is about to end: no refresh starts any more, a scan under way
  // gives up at its next look at the stop flag, and no result publishes.
  void stopScans();
  void windowWillShow() override;
  void presentAccessibilityPrompt() override;
  void togglePopover();
  void showMainWindow(MainTab tab);
  // The next editor-window scan asks accessibility (an application was
  // activated or the Space changed). Any thread.
  void requestForceAXScan();
  void jumpToNextAttention();

  // State (PublishedSessions) -------------------------------------------------------
  const std::vector<SessionRow>& rows() const override;
  std::vector<SessionRow> displayRows() const override;
  const std::optional<UsageSnapshot>& usage() const override;
  std::int64_t refreshGen() const { return pipeline_->generation(); }
  RefreshPipeline::Counts refreshCounts() const { return pipeline_->counts(); }
  // Fixed at construction; safe from any thread.
  const std::string& dataDir() const { return dataDir_; }
  const std::string& sessionsDir() const { return sessionsDir_; }
  double launchTime() const { return launchTime_; }
  bool launched() const { return launched_; }

 private:
  friend class AppControllerPeer;
  AppController(AppServices services, AppSettings& settings, Wiring wiring);

  // Start-up steps (AppControllerStartup.cpp).
  void bindHotKeys();
  void observeSettings();
  void startTimers();
  void keepTicking(const std::vector<SessionRow>& rows);
  void followFocusToken();
  void startWatchers();
  void observeWorkspace();
  void onRefreshTimer();

  // The publish half of a refresh (AppControllerRefresh.cpp): the publish
  // pipeline's steps, and the core's own among them.
  void composePublishing();
  void applyScan(ScanResult result);
  void recordProjects(const std::vector<SessionRow>& rows);
  void reloadUsage();
  void renderLists(const std::vector<SessionRow>& shown);

  AppServices services_;
  AppSettings& settings_;
  const std::string dataDir_;
  const std::string sessionsDir_;
  const double launchTime_;
  const bool debug_;  // GP_DEBUG is set: timing lines for every refresh

  std::shared_ptr<AlertPresenter> alerts_;
  std::shared_ptr<ProjectHistoryStore> history_;
  ChildReaper reaper_;
  std::shared_ptr<ProbeLauncher> launcher_;

  ListModel model_;
  std::shared_ptr<SerialQueue> scanQueue_;
  std::shared_ptr<SerialQueue> jumpQueue_;
  EditorWindowCache editorCache_;
  std::shared_ptr<ScanWork> scanWork_;
  std::unique_ptr<GlobalHotKeyCenter> ownHotKeys_;  // when the wiring brings none
  GlobalHotKeyCenter& hotKeys_;
  UsageProbe probe_;
  AccessibilityPrompt axPrompt_;
  SessionChangeLog changeLog_;
  Acknowledgements acknowledgements_;
  CheckingMarks checking_;
  // The publish's steps by name, composed once the floors above exist.
  std::optional<PublishPipeline> publisher_;

  std::unique_ptr<ShellServices> shell_;
  std::unique_ptr<FocusRingService> ring_;
  std::unique_ptr<AttentionServices> attention_;
  std::unique_ptr<RefreshPipeline> pipeline_;
  std::unique_ptr<StateWatchers> watchers_;

  std::optional<UsageSnapshot> usage_;

  bool launched_ = false;
  bool openMainWindowAtLaunch_ = true;
  LoopHandle dataTimer_, animTimer_, flashTimer_;
  std::vector<ObserverToken> settingsObservers_;
  std::vector<Subscription> workspaceObservers_;
  WeakPtrFactory<AppController> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
