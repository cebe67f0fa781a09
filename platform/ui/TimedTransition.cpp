#include "platform/ui/TimedTransition.h"

#include <algorithm>

namespace gp {

TimedTransition::TimedTransition(MainLoop& loop, const MediaClock& clock, TransitionTiming timing,
                                 std::function<void(double)> apply, std::function<void(bool)> done)
    : loop_(loop), clock_(clock), timing_(timing), apply_(std::move(apply)), done_(std::move(done)) {}

TimedTransition::~TimedTransition() {
  weak_.invalidateWeakPtrs();
  timer_.invalidate();
}

void TimedTransition::start() {
  begin_ = clock_.now();
  running_ = true;
  if (timing_.duration <= 0) {
    finish(true);
    return;
  }
  if (apply_) apply_(timing_.timing.evaluate(0));
  // Frames must also run while a menu tracks or a modal alert is up.
  if (framed_) {
    timer_ = loop_.addTimer(kFrameInterval, true, weak_.bind([](TimedTransition& t) { t.frame(); }),
                            LoopMode::Common);
  }
  // The end is also posted on its own so it lands exactly at endTime().
  uint64_t generation = ++generation_;
  loop_.after(timing_.duration, weak_.bind([generation](TimedTransition& t) {
    if (t.running_ && generation == t.generation_) t.finish(true);
  }));
}

void TimedTransition::cancel() {
  if (!running_) return;
  finish(false);
}

double TimedTransition::progressAt(double t) const {
  if (timing_.duration <= 0) return 1;
  double x = std::clamp((t - begin_) / timing_.duration, 0.0, 1.0);
  if (x >= 1) return 1;
  return timing_.timing.evaluate(x);
}

void TimedTransition::frame() {
  if (!running_) return;
  if (clock_.now() >= endTime()) {
    finish(true);
    return;
  }
  if (apply_) apply_(progressAt(clock_.now()));
}

void TimedTransition::finish(bool finished) {
  running_ = false;
  ++generation_;
  timer_.invalidate();
  if (finished && apply_) apply_(1);
  // The callback may destroy this transition; nothing is touched after it.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(finished);
}

}  // namespace gp
