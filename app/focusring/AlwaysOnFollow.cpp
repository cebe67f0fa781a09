// Following the panes under the always-on rings. The editor announces no
// change of its layout (a panel resized, a terminal split or closed), and on
// some desktops not even its window's moves, so while the rings show over
// the front editor the ring queue reads the walked panes' boxes again, one
// read per pane: every 0.4 s while they keep still, every 0.1 s for a second
// after one moved. A pane that moved, changed size or went counts as a
// window event: the rings hide, and come back at their new places 0.35 s
// after the last change. Nothing is read while the rings are hidden (but
// for that settle) or another application is in front. Main thread, but for
// the reads.
#include "app/core/model/EditorApp.h"
#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/RingQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {

bool AlwaysOnRings::shouldFollow() const {
  return enabled() && editorInFront_ && !overlays_.empty() && (!overlaysHidden_ || layoutDebounce_.isValid());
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
  followInFlight_ = true;
  queue_.post<AlwaysOnRings>(self_, 0, [](AlwaysOnRings& rings) {
    const bool moved = rings.scanner_.panesChanged();
    rings.services_.loop.async([weak = rings.self_, moved] {
      if (auto held = weak.lock()) held->followed(moved);
    });
  });
}

void AlwaysOnRings::followed(bool moved) {
  followInFlight_ = false;
  if (moved) {
    lastMoveAt_ = services_.wall.now();
    // Where the editor announces its window's moves, a settle under way is
    // theirs to end; elsewhere the panes' changes are all there is to go by.
    if (enabled() && (!layoutDebounce_.isValid() || !services_.accessibility.announcesWindowMoves())) onLayoutEvent();
  }
  ensureFollow();
}

}  // namespace gp
