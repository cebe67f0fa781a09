#pragma once
// Recognises a gesture from the mouse events a view receives. The host
// shows every mouse event of a press (down, drags, up) to the recognisers
// of the pressed view and its ancestors, besides delivering it as usual.
// When a gesture is recognised its action runs.
#include <functional>
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Event.h"

namespace gp {

class View;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  enum class State { Possible, Recognized, Failed };

  using Action = std::function<void(GestureRecognizer&)>;
  explicit GestureRecognizer(Action action = {}) : action_(std::move(action)) {}
  virtual ~GestureRecognizer() = default;

  View* view() const { return view_; }
  State state() const { return state_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  void setAction(Action action) { action_ = std::move(action); }
  // Called by the host for each mouse event of a press.
  virtual void handle(const Event& e) = 0;
  // Back to Possible, ready for the next press.
  virtual void reset() { state_ = State::Possible; }

 protected:
  // Recognizing runs the action.
  void setState(State s);
  Point lastLocation_;  // in the host's coordinates

 private:
  friend class View;
  View* view_ = nullptr;
  State state_ = State::Possible;
  bool enabled_ = true;
  Action action_;
};

// A click (or double click …) with one button: recognised on the button's
// release inside the view when the press did not wander further than a few
// points.
class ClickGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  static constexpr double kSlop = 4;  // points the pointer may move during a click

  int numberOfClicksRequired = 1;
  int buttonNumber = 0;  // 0 left, 1 right

  void handle(const Event& e) override;
  void reset() override;

 private:
  bool pressed_ = false;
  Point downLocation_;
};

}  // namespace gp
