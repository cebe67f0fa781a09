// Following the panes under the always-on rings. The editor announces no
// change of its layout (a panel resized, a terminal split or closed), so
// while the rings show over the front editor the ring queue reads the
// walked panes' boxes again, one read per pane: every 0.4 s while they keep
// still, every 0.1 s for a second after one moved. A pane that moved, changed
// size or went starts a scan at once. Nothing is read while the rings are
// hidden, while a window's move settles, or while another application is in
// front. Main thread, but for the reads.
#include "app/core/model/EditorApp.h"
#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/RingQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Workspace.h"

namespace gp {

bool AlwaysOnRings::shouldFollow() const {
  return enabled() && editorInFront_ && !overlays_.empty() && !overlaysHidden_;
}

void AlwaysOnRings::noteEditorInFront(bool inFront) {
  editorInFront_ = inFront;
  if (!shouldFollow()) followTimer_.invalidate();
  ensureFollow();
}

void AlwaysOnRings::ensureFollow() {
  if (followTimer_.isValid() || followInFlight_ || !shouldFollow()) return;
  const bool moving = services_.wall.now() - lastMoveAt_ < kFollowMovingFor;
  followTimer_ = services_.loop.addTimer(moving ? kFollowMoving : kFollowIdle, false,
                                         weak_.bind([](AlwaysOnRings& rings) { rings.followTick(); }));
}

void AlwaysOnRings::followTick() {
  followTimer_.invalidate();
  followTimer_ = LoopHandle();
  if (!shouldFollow()) return;
  // A window moving hides the rings until its settle, which scans anyway.
  if (layoutDebounce_.isValid()) {
    ensureFollow();
    return;
  }
  followInFlight_ = true;
  queue_.post<AlwaysOnRings>(self_, 0, [statusByPid = lastStatusByPid_](AlwaysOnRings& rings) {
    const bool moved = rings.scanner_.panesChanged();
    if (moved) rings.rescan(statusByPid);
    rings.services_.loop.async([weak = rings.self_, moved] {
      if (auto held = weak.lock()) held->followed(moved);
    });
  });
}

void AlwaysOnRings::followed(bool moved) {
  followInFlight_ = false;
  if (moved) lastMoveAt_ = services_.wall.now();
  ensureFollow();
}

}  // namespace gp
