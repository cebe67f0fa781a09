// The waits on the ring queue: trying again and again until the armed pane or
// window can be located, then handing it to the main thread to be shown.
#include "app/focusring/TerminalFocusRing.h"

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

void TerminalFocusRing::queueOnRing(double delay, std::function<void(TerminalFocusRing&)> work) {
  auto task = [weak = weak_from_this(), work = std::move(work)] {
    std::shared_ptr<TerminalFocusRing> ring = weak.lock();
    if (!ring) return;
    work(*ring);
    // The ring belongs to the main thread: should this task hold its last
    // owner, it is let go there.
    MainLoop& loop = ring->services_.loop;
    loop.async([ring = std::move(ring)] {});
  };
  if (!queue_) return;  // stopped for good
  if (delay <= 0) {
    queue_->async(std::move(task));
  } else {
    queue_->after(delay, std::move(task));
  }
}

std::optional<std::int64_t> TerminalFocusRing::currentGeneration() const {
  return syncOnMainValue(services_.loop, [this] { return generation_; });
}

void TerminalFocusRing::poll(const PaneWait& wait) {
  if (currentGeneration() != wait.gen) return;
  const AXElement app = locator_.openApplication(wait.app, PaneLocator::kQuickTimeout);
  const std::optional<std::int32_t> report =
      wait.strictToken ? locator_.freshFocusReport(wait.armedAt) : locator_.anyFocusReport();
  if (!wait.strictToken && wait.attempt == 0) logInterruptPoll(app, wait, report);

  if (wait.target > 0) {
    if (auto pane = locator_.readyPane(app, wait.target, report)) {
      present(Found{pane->frame, wait.app, wait.target, true, wait.strictToken, wait.armedAt}, wait.look,
              wait.gen);
      return;
    }
    if (wait.attempt >= kLastPaneAttempt) return;
    PaneWait next = wait;
    ++next.attempt;
    queueOnRing(wait.attempt < kQuickAttempts ? kQuickDelay : kSlowDelay,
                [next](TerminalFocusRing& ring) { ring.poll(next); });
    return;
  }

  if (wait.attempt < kWindowFallbackAttempt) {
    PaneWait next = wait;
    ++next.attempt;
    queueOnRing(kSlowDelay, [next](TerminalFocusRing& ring) { ring.poll(next); });
    return;
  }
  // A report naming some terminal means the user is in a pane the ring does
  // not know: no ring rather than the wrong one.
  if (wait.target != 0 || report) return;
  if (auto frame = locator_.focusedWindowFrame(app)) {
    present(Found{*frame, wait.app, 0, false, wait.strictToken, wait.armedAt}, wait.look, wait.gen);
  }
}

void TerminalFocusRing::pollWindow(const WindowWait& wait) {
  if (currentGeneration() != wait.gen) return;
  if (auto window = windows_->find(RingWindowTarget{wait.app, wait.windowId, wait.terminal})) {
    present(Found{.axRect = window->axRect, .app = window->app, .target = 0, .isPane = false, .window = window->number},
            wait.look, wait.gen);
    return;
  }
  if (wait.attempt >= kLastWindowAttempt) return;
  WindowWait next = wait;
  ++next.attempt;
  queueOnRing(kSlowDelay, [next](TerminalFocusRing& ring) { ring.pollWindow(next); });
}

void TerminalFocusRing::logInterruptPoll(const AXElement& app, const PaneWait& wait,
                                         std::optional<std::int32_t> report) {
  auto pane = locator_.focusedTerminalPane(app);
  std::optional<PaneIdentity> identity;
  std::optional<std::vector<std::int32_t>> owners;
  if (pane) {
    identity = locator_.paneIdentity(pane->textarea);
    owners = locator_.paneOwner(pane->textarea, locator_.focusedWindowID(app));
  }
  services_.log.log("GP-DBG", "flashInterrupt poll target=" + std::to_string(wait.target) +
                                  " report=" + (report ? std::to_string(*report) : "nil") +
                                  " pane=" + (pane ? "yes" : "no") +
                                  " title=" + (identity ? identity->name : "nil") +
                                  " owner=" + joined(owners));
}

}  // namespace gp
