#pragma once
// Jumping as one piece: the jump road (JumpController, the SessionJumper),
// the places to return to (OriginSnapshots, HomeTracker), the hot-key walk
// with its return (AttentionCycle) and the idle auto-jump (IdleAutoJump),
// built over the services the entry hands over and the core's links.
// Attention holds it as its jumper and its AutoJumps. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "app/attention/AttentionCycle.h"
#include "app/attention/AutoJumps.h"
#include "app/attention/HomeTracker.h"
#include "app/attention/IdleAutoJump.h"
#include "app/attention/JumpController.h"
#include "app/attention/JumpServices.h"
#include "app/attention/OriginSnapshots.h"
#include "app/core/FloorLinks.h"

namespace gp {

class JumpRing;

class JumpFloor final : public AutoJumps {
 public:
  // The services and links must outlive the floor.
  JumpFloor(const JumpServices& services, const AttentionLinks& links, std::shared_ptr<JumpRing> ring);
  ~JumpFloor() override;

  void trackHome() override { home_.trackHome(); }
  std::optional<SessionRow> maybeIdleAutoJump(const std::vector<SessionRow>& rows) override {
    return idle_.maybeIdleAutoJump(rows);
  }
  void onLaterIdleJump(std::function<void(const SessionRow&)> fn) override { idle_.onLaterJump(std::move(fn)); }
  void maybeAutoReturn(const std::vector<SessionRow>& rows) override { idle_.maybeAutoReturn(rows); }
  void jumpToNextAttention() override { cycle_.jumpToNextAttention(); }

  JumpController& jumps() { return *jumps_; }
  // The jump road for attention and for those that may outlive the floor
  // (the shell's actions).
  std::shared_ptr<JumpController> jumper() const { return jumps_; }
  std::weak_ptr<JumpController> jumpsHandle() const { return jumps_; }
  AttentionCycle& cycle() { return cycle_; }
  HomeTracker& home() { return home_; }
  IdleAutoJump& idle() { return idle_; }

 private:
  std::shared_ptr<JumpRing> ring_;
  std::shared_ptr<JumpController> jumps_;
  OriginSnapshots origins_;
  AttentionCycle cycle_;
  HomeTracker home_;
  IdleAutoJump idle_;
};

}  // namespace gp
