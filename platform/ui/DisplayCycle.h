#pragma once
// One turn of the interface per turn of the main loop. Views only mark what
// changed (setNeedsUpdateConstraints, setNeedsLayout, setNeedsDisplay); the
// host of their tree asks the cycle for a turn, and the turn brings every
// host that asked up to date in one pass each:
//
//   constraints → layout → display (updateLayer or draw, for the views marked
//   as needing it) → animation completions that fell due
//
// The cycle owns the Transactions through which views add explicit
// animations. It hears when a completion starts waiting and wakes itself when
// the next one falls due, so completions arrive without anyone else flushing.
// The application owns one cycle for all its windows; a host built on a main
// loop without one owns its own. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Transactions.h"

namespace gp {

class ViewHost;

class DisplayCycle {
 public:
  // Without a clock, media time stands at 0.
  DisplayCycle(MainLoop& loop, const MediaClock* clock);
  ~DisplayCycle();
  DisplayCycle(const DisplayCycle&) = delete;
  DisplayCycle& operator=(const DisplayCycle&) = delete;

  MainLoop& loop() const { return loop_; }
  Transactions& transactions() { return transactions_; }
  double mediaTime() const { return clock_ ? clock_->now() : 0; }

  // A host has views to lay out or display: it is updated at the next turn.
  void hostNeedsUpdate(ViewHost& host);
  // The host is going; a turn already asked for passes it by.
  void forgetHost(const ViewHost& host);

  // Runs a turn now. The main loop runs one soon after anything asks.
  void runTurn();
  // Turns run so far (for diagnostics and benchmarks).
  uint64_t turns() const { return turns_; }

 private:
  void requestTurn();
  void wakeForNextCompletion();

  MainLoop& loop_;
  const MediaClock* clock_;
  Transactions transactions_;
  std::vector<ViewHost*> waiting_;
  std::vector<ViewHost*>* running_ = nullptr;  // the hosts of the turn under way
  bool turnRequested_ = false;
  LoopHandle completionTimer_;
  uint64_t turns_ = 0;
  WeakPtrFactory<DisplayCycle> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
