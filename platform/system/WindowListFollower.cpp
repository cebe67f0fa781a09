/*
 * Two members carry the state between notices: a valid timer_ holds reads back, and
 * changedInPause_ asks for another when it fires.
 */
#include "platform/system/WindowListFollower.h"

#include "platform/foundation/MainLoop.h"
#include "platform/system/WindowList.h"

namespace gp {

void WindowListFollower::start() {
  if (running()) return;
  changes_ = windows_.watchChanges(weak_.bind([](WindowListFollower& f) { f.changed(); }));
  if (!changes_.isActive())
    timer_ = loop_.addTimer(period_, true, weak_.bind([](WindowListFollower& f) { f.read_(); }), LoopMode::Common);
}

void WindowListFollower::stop() {
  timer_.invalidate();
  changes_.cancel();
  changedInPause_ = false;
}

void WindowListFollower::readSoon() {
  if (changes_.isActive()) changed();
}

// A lone change at 0 sets the flag and reads; at one period paused() finds it set, clears it and
// reads again; at two periods it is clear, so reading ends.
void WindowListFollower::changed() {
  // Read at once unless paused; in any case once more when the pause ends.
  changedInPause_ = true;
  if (!timer_.isValid()) readAndPause();
}

void WindowListFollower::readAndPause() {
  read_();
  if (!changes_.isActive()) return;  // the reader stopped us
  timer_ = loop_.addTimer(period_, false, weak_.bind([](WindowListFollower& f) { f.paused(); }), LoopMode::Common);
}

void WindowListFollower::paused() {
  if (!changedInPause_) return;
  // Cleared before reading, so a change arriving during the read sets it again.
  changedInPause_ = false;
  readAndPause();
}

}  // namespace gp
