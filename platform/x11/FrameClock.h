#pragma once
// When our windows draw on a real display: a window draws on the next turn
// of the main loop after something in it changed, and again at the next
// frame while its animations run; frames come at most 60 times a second,
// and none at all while nothing changes. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"

namespace gp {

class FrameClock {
 public:
  static constexpr double kMinInterval = 1.0 / 60;
  // Draws one window as it is at media time t; true while it animates.
  using Draw = std::function<bool(uint32_t id, double t)>;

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
  bool isPending(uint32_t id) const { return pending_.count(id) != 0; }
  bool hasPending() const { return !pending_.empty(); }
  uint64_t framesRun() const { return frames_; }

 private:
  void schedule();
  void frame();

  MainLoop& loop_;
  const MediaClock& clock_;
  Draw draw_;
  std::set<uint32_t> pending_;
  std::optional<uint32_t> drawing_;
  bool scheduled_ = false;
  std::optional<double> lastFrame_;
  uint64_t frames_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether any layer of the tree has an animation that still changes what it
// shows after media time t (one that begins later counts).
class Layer;
bool layerTreeAnimates(const Layer& root, double t);

}  // namespace gp
