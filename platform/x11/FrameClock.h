#pragma once
// When our windows draw on a real display: a window draws on the next turn
// of the main loop after something in it changed, and again while its
// animations run, as often as their motion needs (a slow pulse a few times
// a second); frames come at most 60 times a second, and none at all while
// nothing changes. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class FrameClock {
 public:
  static constexpr double kMinInterval = 1.0 / 60;
  // How long after its last frame the display counts as quiet, and how
  // often the quiet sink hears all the same while frames keep coming.
  static constexpr double kQuietSeconds = 2;
  static constexpr double kBusySeconds = 2;
  // Draws one window as it is at media time t; while it animates, the media
  // time it wants its next picture at (t or earlier: the next frame).
  using Draw = std::function<std::optional<double>(uint32_t id, double t)>;

  FrameClock(MainLoop& loop, const MediaClock& clock, Draw draw);
  ~FrameClock();
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  // The window changed; it draws at the next frame.
  void request(uint32_t id);
  void forget(uint32_t id);
  // Draws what is pending now, outside the rhythm (a first frame that
  // should not wait a turn).
  void drawNow() { frame(); }
  bool hasPending() const { return !pending_.empty(); }
  // The media time the window's next picture is due at, while one is.
  std::optional<double> dueAt(uint32_t id) const;
  uint64_t framesRun() const { return frames_; }
  // Hears, with true, once whenever drawing stops (kQuietSeconds after the
  // last frame of a run of frames), and with false every kBusySeconds while
  // a run goes on; never while no frame ran since it last heard. What
  // drawing freed, kept for frames that come soon after each other, may go
  // then: after a burst (a scroll, a tab's first pictures) all of it, while
  // an endless animation runs only a surplus beyond what its frames reuse.
  using QuietSink = std::function<void(bool stopped)>;
  void setQuietSink(QuietSink sink) { quiet_ = std::move(sink); }
  // Hears once after each frame, all its windows drawn: what they sent goes
  // to the display together, one write and one wake-up of the server a frame.
  void setFrameSink(std::function<void()> sink) { drawn_ = std::move(sink); }

 private:
  // The window's picture is due at media time `at` (kept if sooner).
  void due(uint32_t id, double at);
  // Sets the wake-up for the soonest picture due, or lets it rest.
  void schedule();
  void frame();
  // Waits for the quiet after the last frame (one timer at a time, however
  // many frames come meanwhile).
  void awaitQuiet();

  MainLoop& loop_;
  const MediaClock& clock_;
  Draw draw_;
  // Window → media time its picture is due. A handful of windows: a flat
  // list whose storage, like that of the two below, frames reuse, so a frame
  // takes nothing from the heap.
  std::vector<std::pair<uint32_t, double>> pending_;
  std::vector<uint32_t> drawNow_;                  // the windows this frame draws
  std::vector<std::pair<uint32_t, double>> next_;  // when they want their next picture
  std::optional<uint32_t> drawing_;
  // One timer, set again for every frame (made at the first: the loop may
  // not be ready while the clock is built).
  LoopHandle wakeUp_;
  std::optional<double> lastFrame_;
  uint64_t frames_ = 0;
  QuietSink quiet_;
  std::function<void()> drawn_;
  bool awaitingQuiet_ = false;
  std::optional<double> runSince_;  // the media time the sink last heard of, or the run began
  WeakPtrFactory<FrameClock> weak_{this};  // last: dies before the members its callbacks use
};

// Whether any layer of the tree has an animation that still changes what it
// shows after media time t (one that begins later counts).
class Layer;
bool layerTreeAnimates(const Layer& root, double t);

}  // namespace gp
