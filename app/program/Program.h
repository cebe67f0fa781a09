#pragma once
// The app once it knows it is the only copy of the user. Its parts are the
// members below, each built in that order from the ones above it, and taken
// down in the reverse order by themselves when the program goes: the stop
// signals' watch first, then the controller with the shell, the focus ring
// and attention (its scans stopped as it goes), then the ring's queue, the
// toasts, what the queues posted to the stopped loop, the services and
// settings, and the desktop last. run() launches the controller and runs the
// main loop until SIGINT, SIGTERM or Quit.
//
// The program ends within a second of a signal whatever a scan is doing:
// the scan gives up at its stop flag, and a part whose going hangs (a scan
// stuck in a read that does not return) is not waited for, since the exit
// deadline armed when the loop stops ends the process first.
#include <memory>
#include <optional>

#include "app/attention/GlobalHotKeys.h"
#include "app/attention/JumpShellActions.h"
#include "app/attention/ToastManager.h"
#include "app/core/AppController.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/program/ProgramDelegate.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/shell/BasicShellActions.h"
#include "app/shell/ProjectHistory.h"
#include "app/shell/SessionListLinks.h"
#include "app/usage/EventsLog.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/ExitDeadline.h"
#include "platform/system/Subscription.h"

namespace gp {

class LinuxAppServices;
class RunLoop;
class SingleInstance;
class StopSignals;
class TerminalFocusRing;

class Program {
 public:
  // The platform, the instance and the signals must outlive the program.
  Program(LinuxAppServices& platform, SingleInstance& instance, StopSignals& signals, const DesktopChoice& desktops);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Launches the controller, answers later starts of the app, and runs the
  // main loop until the app ends. Returns the process's exit status. Once.
  int run();

 private:
  // Drops, as it goes, what the queues posted to the stopped loop (a ring
  // let go on the main thread, …): after the parts whose work it is, while
  // what that work may refer to (the services, the settings, the desktop)
  // still stands.
  struct PendingWorkDrop {
    RunLoop& loop;
    ~PendingWorkDrop();
  };
  // The focus ring, once the controller's wiring made it (attention holds it
  // too). A shown ring's follow step may be waiting for the stopped loop:
  // the ring's queue ends, letting it go, before the ring does.
  struct FocusRingHold {
    std::shared_ptr<TerminalFocusRing> ring;
    ~FocusRingHold();
  };

  // The floors above the core, as the controller builds them.
  AppController::Wiring wiring();
  std::unique_ptr<ShellServices> makeShellFloor(const ShellLinks& links);
  std::unique_ptr<FocusRingService> makeFocusRingFloor(const FocusRingLinks& links);
  std::unique_ptr<AttentionServices> makeAttentionFloor(const AttentionLinks& links);
  Subscription watchStopSignals(StopSignals& signals);

  LinuxAppServices& platform_;
  SingleInstance& instance_;
  // Armed by run() once the loop stops, so it covers the going of every part
  // below (declared first, it goes last).
  std::optional<ExitDeadline> exitDeadline_;
  const DiscoveryPaths paths_;
  // The process's one session-bus connection, made when a desktop first
  // speaks on the bus; it outlives the desktop.
  SessionBusLink bus_;
  IntegrationContext context_;
  // The first integration of the program's start table that starts.
  const std::unique_ptr<DesktopIntegration> desktop_;
  const DesktopCapabilities& capabilities_;
  Application& application_;
  const std::unique_ptr<AppSettings> settings_;
  const AppSettings::ScopedShared sharedSettings_;
  // The Stats tab's own reader of the events log: it holds the whole log's
  // events while the tab shows (the scans keep only the live terminals').
  EventsLog statsLog_;
  WidgetContext widgets_;
  const AppServices services_;
  // Until the attention floor attaches its jumps, clicks on rows are logged.
  BasicShellActions basicActions_;
  JumpShellActions actions_;
  PendingWorkDrop pendingWork_;
  // The toasts, their tiles ringed by the focus ring's ring view.
  const std::shared_ptr<ToastManager> toasts_;
  // The actions' system-wide keys: the controller binds them at launch, a
  // later start of the app fires them.
  GlobalHotKeyCenter hotKeyCenter_;
  const Calendar calendar_;
  const std::shared_ptr<ProjectHistory> history_;
  // Where the next Settings tab opens; it outlives the windows a theme pick rebuilds.
  SettingsDeepLink settingsLink_;
  // One emoji picker for the popover's list and the main window's, and the
  // desktop's alert sound for what a list refuses.
  const SessionListLinks lists_;
  // Alert windows on a display, the log headless. The hot keys report a
  // refused combination through them too.
  const std::shared_ptr<AlertPresenter> alerts_;
  // Every change of a combination after the launch goes through it.
  GlobalHotKeys hotKeys_;
  FocusRingHold ring_;
  const std::shared_ptr<AppController> controller_;
  ProgramDelegate delegate_;
  // A stop signal ends the scans and then the application.
  Subscription stopSignal_;
};

}  // namespace gp
