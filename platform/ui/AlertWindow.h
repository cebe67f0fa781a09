#pragma once
// The window of a running alert: the message, the informative text and a
// row of buttons along the bottom, the first one rightmost. Return presses
// the first button.
#include <string>
#include <vector>

#include "platform/ui/Panel.h"

namespace gp {

class Alert;
class AlertView;

class AlertWindow : public Panel {
 public:
  static constexpr double kWidth = 420;
  static constexpr double kPadding = 20;
  static constexpr double kButtonHeight = 28;
  static constexpr double kButtonSpacing = 12;
  static constexpr double kMinButtonWidth = 80;

  AlertWindow(Application& app, const Alert& alert);

  // Button rectangles in window coordinates.
  Rect buttonRect(int index) const;
  int buttonAt(Point inWindow) const;
  // Ends the modal session with that button's answer.
  bool press(int index);
  int pressedButton() const { return pressed_; }
  int highlightedButton() const { return highlighted_; }
  void setHighlightedButton(int index);

  bool canBecomeKey() const override { return true; }

 private:
  friend class AlertView;
  std::string message_;
  std::string informative_;
  std::vector<std::string> buttons_;
  std::vector<Rect> buttonRects_;
  double messageHeight_ = 0;
  double informativeHeight_ = 0;
  int pressed_ = -1;
  int highlighted_ = -1;
  std::shared_ptr<AlertView> view_;
};

}  // namespace gp
