// Following the panes under the always-on rings. The editor announces no
// change of its layout (a panel resized, a terminal split or closed), and on
// some desktops not even its window's moves, so while the rings show over
// the front editor the ring queue reads the walked panes' boxes again, one
// read per pane: at once when the window list changes (the editor's window
// moved or resized: the desktop tells it), then every 0.1 s for a moment
// after a change and every 0.25 s while nothing changes. A pane that moved,
// changed size or went counts as a window event: the rings hide, and come
// back at their new places a settle after the last change. Nothing is read,
// and the window list is not listened to, while the rings are hidden (but
// for that settle) or another application is in front. Main thread, but for
// the reads.
#include <utility>

#include "app/core/model/EditorApp.h"
#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/RingQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Accessibility.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

bool AlwaysOnRings::shouldFollow() const {
  return enabled() && editorInFront_ && !overlays_.empty() && (!overlaysHidden_ || layoutDebounce_.isValid());
}

void AlwaysOnRings::noteEditorInFront(bool inFront) {
  editorInFront_ = inFront;
  ensureFollow();
}

void AlwaysOnRings::stopFollowing() {
  followTimer_.invalidate();
  followTimer_ = LoopHandle();
  windowChanges_.cancel();
  readAgain_ = false;
}

void AlwaysOnRings::ensureFollow() {
  if (!shouldFollow()) {
    stopFollowing();
    return;
  }
  if (!windowChanges_.isActive()) {
    windowChanges_ = services_.windows.watchChanges(weak_.bind([](AlwaysOnRings& rings) { rings.windowListChanged(); }));
  }
  if (followTimer_.isValid() || followInFlight_) return;
  const double now = services_.wall.now();
  const bool moving = now - lastMoveAt_ < kFollowMovingFor || now - lastWindowChangeAt_ < kFollowAfterChangeFor;
  followTimer_ = services_.loop.addTimer(moving ? kFollowMoving : kFollowIdle, false,
                                         weak_.bind([](AlwaysOnRings& rings) { rings.followTick(); }));
}

void AlwaysOnRings::windowListChanged() {
  if (!shouldFollow()) {
    stopFollowing();
    return;
  }
  // Read now; a read under way is followed by another as soon as it is back.
  lastWindowChangeAt_ = services_.wall.now();
  if (followInFlight_) {
    readAgain_ = true;
    return;
  }
  followTick();
}

void AlwaysOnRings::followTick() {
  followTimer_.invalidate();
  followTimer_ = LoopHandle();
  if (!shouldFollow()) {
    stopFollowing();
    return;
  }
  followInFlight_ = true;
  readAgain_ = false;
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
  if (std::exchange(readAgain_, false) && shouldFollow()) {
    followTick();
    return;
  }
  ensureFollow();
}

}  // namespace gp
