#pragma once
// One item in the status bar: a button (title, image, appearance, action)
// in a small window at the status-bar level, optionally with a menu that a
// click opens instead of sending the action. Made by StatusBar::statusItem;
// the caller keeps it, and dropping it takes it out of the bar.
#include <memory>

#include "platform/ui/StatusBarButton.h"

namespace gp {

class Menu;
class StatusBar;
class Window;

class StatusItem {
 public:
  static constexpr double kVariableLength = -1;  // as wide as the button's content
  static constexpr double kSquareLength = -2;    // as wide as the bar is thick

  StatusItem(StatusBar& bar, double length);
  ~StatusItem();
  StatusItem(const StatusItem&) = delete;
  StatusItem& operator=(const StatusItem&) = delete;

  StatusBar& statusBar() const { return bar_; }
  double length() const { return length_; }
  void setLength(double length);
  // The width the item takes now.
  double width() const;
  StatusBarButton* button() const { return button_.get(); }
  const std::shared_ptr<Menu>& menu() const { return menu_; }
  // With a menu, clicking the button opens it and sends no action.
  void setMenu(std::shared_ptr<Menu> menu) { menu_ = std::move(menu); }
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // The window that shows the button.
  Window& window() const { return *window_; }

  // Opens the menu below the button; false without one.
  bool popUpMenu();

 private:
  friend class StatusBar;
  friend class StatusBarButton;
  void buttonDidChange();

  StatusBar& bar_;
  double length_;
  bool visible_ = true;
  double laidOutWidth_ = -1;  // the width the bar last placed; a redraw of the same width moves nothing
  std::shared_ptr<StatusBarButton> button_;
  std::shared_ptr<Menu> menu_;
  std::unique_ptr<Window> window_;
};

}  // namespace gp
