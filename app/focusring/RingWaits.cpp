// The waits on the ring queue: trying again and again until the armed pane or
// window can be located, then handing it to the main thread to be shown.
#include "app/focusring/OneShotRing.h"
#include "app/focusring/RingQueue.h"
#include "app/focusring/RingQueueState.h"
#include "app/focusring/RingWindows.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SyncOnMain.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

namespace {

// A pane wait tries 29 times over about six seconds: quickly while the
// editor is likely still focusing the terminal, then more slowly.
constexpr int kLastPaneAttempt = 28;
constexpr int kQuickAttempts = 8;
constexpr double kQuickDelay = 0.12;
constexpr double kSlowDelay = 0.25;
// Without a target, the whole focused window is ringed at the third try.
constexpr int kWindowFallbackAttempt = 2;
// A window wait tries four times, at 0, 0.25, 0.5 and 0.75 s.
constexpr int kLastWindowAttempt = 3;

std::string joined(const std::optional<std::vector<std::int32_t>>& pids) {
  if (!pids) return "nil";
  std::string out;
  for (std::int32_t pid : *pids) out += (out.empty() ? "" : ",") + std::to_string(pid);
  return out;
}

}  // namespace

void OneShotRing::queueOnRing(double delay, std::function<void(OneShotRing&)> work) {
  queue_.post<OneShotRing>(self_, delay, std::move(work));
}

std::optional<std::int64_t> OneShotRing::currentGeneration() const {
  return syncOnMainValue(services_.loop, [this] { return generation_; });
}

void OneShotRing::poll(const PaneWait& wait) {
  PaneLocator& locator = state_.locator();
  if (currentGeneration() != wait.gen) return;
  const AXElement app = locator.openApplication(wait.app, PaneLocator::kQuickTimeout);
  const std::optional<std::int32_t> report =
      wait.strictToken ? locator.freshFocusReport(wait.armedAt) : locator.anyFocusReport();
  if (!wait.strictToken && wait.attempt == 0) logInterruptPoll(app, wait, report);

  if (wait.target > 0) {
    if (auto pane = locator.readyPane(app, wait.target, report)) {
      present(Found{pane->frame, wait.app, wait.target, true, wait.strictToken, wait.armedAt}, wait.look,
              wait.gen);
      return;
    }
    // An editor that shows no tree has no pane to find: its window is
    // ringed at the third try, as without a target.
    if (wait.attempt >= kWindowFallbackAttempt && !locator.treeReadable(app)) {
      presentWindow(wait, false);
      return;
    }
    if (wait.attempt >= kLastPaneAttempt) return;
    PaneWait next = wait;
    ++next.attempt;
    queueOnRing(wait.attempt < kQuickAttempts ? kQuickDelay : kSlowDelay,
                [next](OneShotRing& ring) { ring.poll(next); });
    return;
  }

  if (wait.attempt < kWindowFallbackAttempt) {
    PaneWait next = wait;
    ++next.attempt;
    queueOnRing(kSlowDelay, [next](OneShotRing& ring) { ring.poll(next); });
    return;
  }
  // A report naming some terminal means the user is in a pane the ring does
  // not know: no ring rather than the wrong one.
  if (wait.target != 0) return;
  const bool readable = locator.treeReadable(app);
  if (report && readable) return;
  presentWindow(wait, readable);
}

void OneShotRing::presentWindow(const PaneWait& wait, bool treeReadable) {
  if (!treeReadable && state_.firstMissingTree()) {
    services_.log.log("GP ring:", "editor " + std::to_string(wait.app) +
                                      " shows no accessibility tree (is the desktop's accessibility on? "
                                      "Settings turns it on); ringing its window instead of the terminal pane");
  }
  // The window list's frame (with the window's decorations) where the
  // desktop has one, else the window the editor's tree says is focused.
  if (auto window = state_.windows().find(RingWindowTarget{wait.app, std::nullopt, ""})) {
    present(Found{.axRect = window->axRect, .app = wait.app, .target = 0, .isPane = false,
                  .strictToken = wait.strictToken, .armedAt = wait.armedAt, .window = window->number},
            wait.look, wait.gen);
  }
}

void OneShotRing::pollWindow(const WindowWait& wait) {
  if (currentGeneration() != wait.gen) return;
  if (auto window = state_.windows().find(RingWindowTarget{wait.app, wait.windowId, wait.terminal})) {
    present(Found{.axRect = window->axRect, .app = window->app, .target = 0, .isPane = false, .window = window->number},
            wait.look, wait.gen);
    return;
  }
  if (wait.attempt >= kLastWindowAttempt) return;
  WindowWait next = wait;
  ++next.attempt;
  queueOnRing(kSlowDelay, [next](OneShotRing& ring) { ring.pollWindow(next); });
}

void OneShotRing::logInterruptPoll(const AXElement& app, const PaneWait& wait,
                                         std::optional<std::int32_t> report) {
  PaneLocator& locator = state_.locator();
  auto pane = locator.focusedTerminalPane(app);
  std::optional<PaneIdentity> identity;
  std::optional<std::vector<std::int32_t>> owners;
  if (pane) {
    identity = locator.paneIdentity(pane->textarea);
    owners = locator.paneOwner(pane->textarea, locator.focusedWindowID(app));
  }
  services_.log.log("GP-DBG", "flashInterrupt poll target=" + std::to_string(wait.target) +
                                  " report=" + (report ? std::to_string(*report) : "nil") +
                                  " pane=" + (pane ? "yes" : "no") +
                                  " title=" + (identity ? identity->name : "nil") +
                                  " owner=" + joined(owners));
}

}  // namespace gp
