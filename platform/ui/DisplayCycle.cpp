#include "platform/ui/DisplayCycle.h"

#include <algorithm>

#include "platform/ui/ViewHost.h"

namespace gp {

DisplayCycle::DisplayCycle(MainLoop& loop, const MediaClock* clock)
    : loop_(loop), clock_(clock), transactions_([this] { return mediaTime(); }) {
  transactions_.setPendingHook([this] { requestTurn(); });
}

DisplayCycle::~DisplayCycle() {
  weak_.invalidateWeakPtrs();
  completionTimer_.invalidate();
}

void DisplayCycle::hostNeedsUpdate(ViewHost& host) {
  if (std::find(waiting_.begin(), waiting_.end(), &host) == waiting_.end()) waiting_.push_back(&host);
  requestTurn();
}

void DisplayCycle::forgetHost(const ViewHost& host) {
  std::erase(waiting_, &host);
  if (running_) std::replace(running_->begin(), running_->end(), const_cast<ViewHost*>(&host), static_cast<ViewHost*>(nullptr));
}

void DisplayCycle::requestTurn() {
  if (turnRequested_) return;
  turnRequested_ = true;
  loop_.async(weak_.bind([](DisplayCycle& cycle) {
    if (cycle.turnRequested_) cycle.runTurn();
  }));
}

void DisplayCycle::runTurn() {
  turnRequested_ = false;
  ++turns_;
  // Hosts first: their layout and display may add animations. A host that
  // asks again during the turn waits for the next one, so a view that keeps
  // marking itself cannot hold the loop; a host that goes meanwhile is
  // passed by.
  std::vector<ViewHost*> hosts;
  hosts.swap(waiting_);
  running_ = &hosts;
  for (ViewHost* host : hosts)
    if (host) host->runScheduledUpdate();
  running_ = nullptr;
  // Completions may mark views again; those are drawn at the next turn.
  transactions_.flush();
  wakeForNextCompletion();
}

void DisplayCycle::wakeForNextCompletion() {
  completionTimer_.invalidate();
  std::optional<double> due = transactions_.nextDueTime();
  if (!due) return;
  // In every mode: completions end slides and fades during menus and drags too.
  completionTimer_ = loop_.addTimer(std::max(0.0, *due - mediaTime()), false,
                                    weak_.bind([](DisplayCycle& cycle) { cycle.runTurn(); }), LoopMode::Common);
}

}  // namespace gp
