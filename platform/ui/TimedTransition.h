#pragma once
// A change that plays out over time on the main loop: at each frame (every
// 1/60 s, in every loop mode) it hands `apply` the progress of its timing
// curve, ending with exactly 1, then calls `done`. Windows and clip views use
// it for animated frames, alphas and scroll positions; progressAt() lets a
// renderer show the change at any media time without waiting for a frame.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TimingFunction.h"

namespace gp {

struct TransitionTiming {
  double duration = 0.25;
  TimingFunction timing = TimingFunction::standard();
};

class TimedTransition {
 public:
  static constexpr double kFrameInterval = 1.0 / 60.0;

  // apply(progress) sets the animated value; done(finished) runs once, with
  // false when cancelled.
  TimedTransition(MainLoop& loop, const MediaClock& clock, TransitionTiming timing,
                  std::function<void(double)> apply, std::function<void(bool)> done = {});
  ~TimedTransition();
  TimedTransition(const TimedTransition&) = delete;
  TimedTransition& operator=(const TimedTransition&) = delete;

  // Applies progress 0 and starts the frames; a duration of 0 or less
  // finishes at once.
  void start();
  // Before start(): no frames between progress 0 and the end's 1, for a
  // change nothing shows while it plays. progressAt() still tells the curve.
  void skipFrames() { framed_ = false; }
  // Stops where it is; the value keeps its last applied progress.
  void cancel();
  bool isRunning() const { return running_; }

  // The curve's progress at media time t (0 before the start, 1 after the end).
  double progressAt(double t) const;
  double endTime() const { return begin_ + timing_.duration; }

 private:
  void frame();
  void finish(bool finished);

  MainLoop& loop_;
  const MediaClock& clock_;
  TransitionTiming timing_;
  std::function<void(double)> apply_;
  std::function<void(bool)> done_;
  double begin_ = 0;
  bool running_ = false;
  bool framed_ = true;
  uint64_t generation_ = 0;
  LoopHandle timer_;
  WeakPtrFactory<TimedTransition> weak_{this};  // last: dies before the members its callbacks use
};

inline double lerp(double a, double b, double p) { return a + (b - a) * p; }
inline Point lerp(Point a, Point b, double p) { return {lerp(a.x, b.x, p), lerp(a.y, b.y, p)}; }
inline Rect lerp(const Rect& a, const Rect& b, double p) {
  return Rect::make(lerp(a.origin.x, b.origin.x, p), lerp(a.origin.y, b.origin.y, p),
                    lerp(a.size.width, b.size.width, p), lerp(a.size.height, b.size.height, p));
}

}  // namespace gp
