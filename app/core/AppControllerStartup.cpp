// The start-up sequence: everything that makes the app run on its own once
// launching has finished, in a fixed order. Every callback registered here
// holds the controller weakly and does nothing once it is gone.
#include <algorithm>

#include "app/core/AppController.h"
#include "app/core/FocusToken.h"
#include "app/core/HotKeyStore.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/ThreadChecks.h"
#include "platform/system/Workspace.h"

namespace gp {

void AppController::applicationDidFinishLaunching() {
  GP_CHECK_MAIN(services_.loop);
  if (launched_) return;
  launched_ = true;
  // There is no activation policy to set: the app is a regular one wherever
  // it runs. The appearance goes first so everything built below follows it.
  settings_.applyAppearance();
  shell_->install();
  // (The process activity that keeps the timers at their rates in the
  // background has no counterpart here: nothing throttles a Linux process.)
  bindHotKeys();
  observeSettings();
  attention_->noteLaunchFocusToken(readFocusToken(dataDir_));
  ring_->prewarm();
  // The main window opens at every launch, once this sequence has returned
  // (headless: when first asked for).
  if (openMainWindowAtLaunch_) {
    services_.loop.async(weak_.bind([](AppController& c) {
      c.showMainWindow(MainTab::sessions);
    }));
  }
  refresh();
  // The alert is modal: what follows runs once it is answered.
  axPrompt_.requestIfNeeded();
  startTimers();
  attention_->noteLaunchFlashToken(readFocusToken(dataDir_));
  startWatchers();
  observeWorkspace();
  attention_->trackHome();
}

void AppController::bindHotKeys() {
  HotKeyStore store(services_.defaults);
  for (HotKeyAction action : allHotKeyActions) {
    auto onFire = weak_.bind([action](AppController& c) {
      if (action == HotKeyAction::nextAttention) {
        c.jumpToNextAttention();
      } else {
        c.togglePopover();
      }
    });
    hotKeys_.bind(action, store.load(action), onFire);
  }
}

void AppController::observeSettings() {
  NotificationCenter& center = services_.notifications;
  settingsObservers_.push_back(center.observe(
      std::string(AppSettings::didChange),
      weak_.bind([](AppController& c, const Notification&) { c.refresh(); })));
  // A new language or theme needs every window built again.
  for (std::string_view name : {AppSettings::languageDidChange, AppSettings::themeDidChange}) {
    settingsObservers_.push_back(center.observe(
        std::string(name), weak_.bind([](AppController& c, const Notification&) {
          c.shell_->rebuildUIWholesale();
          c.refresh();
        })));
  }
}

void AppController::startTimers() {
  MainLoop& loop = services_.loop;
  // Common modes: the timers keep firing while a menu tracks or an alert is up.
  dataTimer_ = loop.addTimer(kRefreshInterval, true,
                             weak_.bind([](AppController& c) { c.onRefreshTimer(); }),
                             LoopMode::Common);
  keepTicking(publisher_->rows());
  followFocusToken();
}

// The tick only moves the capsule's pulse along while a session works;
// otherwise it would wake the app ten times a second for nothing. So its
// timer runs only while some published row is "working" (looked at on every
// publish), and never where the shell shows the pulse nowhere.
void AppController::keepTicking(const std::vector<SessionRow>& rows) {
  const bool working = shell_->pulseIsSeen() && std::any_of(rows.begin(), rows.end(), [](const SessionRow& r) {
                         return r.status == SessionStatus::working;
                       });
  if (working && !animTimer_.isValid()) {
    animTimer_ = services_.loop.addTimer(kTickInterval, true,
                                         weak_.bind([](AppController& c) { c.shell_->tick(); }),
                                         LoopMode::Common);
    // A spinner's step may come a little late: it shares the wake-up of the
    // next frame of whatever else moves, which then draws the capsule with it.
    services_.loop.setTolerance(animTimer_, kTickTolerance);
  } else if (!working && animTimer_.isValid()) {
    animTimer_.invalidate();
  }
}

// The focus check looks for a new active-terminal token. While the change
// stream covers the data folder it reports each new token as it is written;
// the 0.3 s polling runs only while it does not (no stream, or the folder
// missing), and is reconsidered at every refresh timer.
void AppController::followFocusToken() {
  const bool streamed = watchers_->streams(dataDir_);
  if (streamed && flashTimer_.isValid()) {
    flashTimer_.invalidate();
  } else if (!streamed && !flashTimer_.isValid()) {
    flashTimer_ = services_.loop.addTimer(
        kFocusCheckInterval, true,
        weak_.bind([](AppController& c) { c.attention_->checkFocusFlash(); }),
        LoopMode::Common);
  }
}

void AppController::onRefreshTimer() {
  // A folder that was missing, deleted or replaced is looked for again
  // first, so that this very refresh already sees what it holds.
  watchers_->rearm();
  followFocusToken();
  refresh();
}

void AppController::startWatchers() {
  // The data folder holds what the user works on: made private when missing
  // or too open; a folder that is a link or someone else's is left alone, and
  // nothing of ours is written there (every writer checks again).
  if (auto folder = files::makePrivateDir(dataDir_); !folder) {
    services_.log.log("GP app:", folder.error().message + "; writing nothing there");
  }
  watchers_->startStateWatcher(dataDir_, sessionsDir_);
  watchers_->startDirSource(dataDir_, true);
  watchers_->startDirSource(sessionsDir_, false);
  watchers_->watchFile(files::joinPath(dataDir_, "active-terminal"), kFileChangeSettle,
                       weak_.bind([](AppController& c) { c.attention_->checkFocusFlash(); }));
  followFocusToken();
}

void AppController::observeWorkspace() {
  Workspace& workspace = *services_.desktop.workspace;
  workspaceObservers_.push_back(workspace.observe(
      WorkspaceNotification::Kind::DidActivateApplication,
      weak_.bind([](AppController& c, const WorkspaceNotification&) {
        c.requestForceAXScan();
        c.attention_->trackHome();
      })));
  workspaceObservers_.push_back(workspace.observe(
      WorkspaceNotification::Kind::ActiveSpaceDidChange,
      weak_.bind([](AppController& c, const WorkspaceNotification&) {
        c.requestForceAXScan();
        c.refresh();
      })));
}

}  // namespace gp
