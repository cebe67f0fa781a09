#pragma once
// The animated frame and alpha of one window: each a timed transition from
// the value shown when it started to its target. A new change of the same
// property starts from where the old one was and ends it (its completion
// still runs). Owned by the window.
#include <functional>
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/TimedTransition.h"

namespace gp {

class Window;

class WindowAnimations {
 public:
  explicit WindowAnimations(Window& window) : window_(window) {}
  ~WindowAnimations();

  void animateFrame(const Rect& to, TransitionTiming timing, std::function<void()> completion);
  void animateAlpha(double to, TransitionTiming timing, std::function<void()> completion);
  void cancelFrame();
  void cancelAlpha();
  bool isRunning() const;

  // The values at media time t, given the model values.
  Rect frameAt(double t, const Rect& model) const;
  double alphaAt(double t, double model) const;

 private:
  template <typename T>
  struct Track {
    std::unique_ptr<TimedTransition> transition;
    T from{}, to{};
  };

  Window& window_;
  Track<Rect> frame_;
  Track<double> alpha_;
};

}  // namespace gp
