#pragma once
// One item in the status bar: a button (title, image, appearance, action)
// in a small window at the status-bar level, optionally with a menu that a
// click opens instead of sending the action. Made by StatusBar::statusItem;
// the caller keeps it, and dropping it takes it out of the bar.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/PanelEdge.h"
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

  // The screen edge the panel showing the item lies along: the one a tray
  // reported with its last click, else the one the item's window is nearest
  // to on its screen (top when it has none). What opens from the item opens
  // on the work area's side of that panel.
  PanelEdge panelEdge() const;
  void setPanelEdge(std::optional<PanelEdge> edge) { panelEdge_ = edge; }

  // Opens the menu beside the button, away from its panel; false without one.
  bool popUpMenu();

  // The menu a right click on the item shows, made anew each time it is
  // asked for, so a desktop's tray that draws the menu itself shows the
  // very one the button does. None without a source.
  using MenuSource = std::function<std::shared_ptr<Menu>()>;
  void setContextMenuSource(MenuSource source) { menuSource_ = std::move(source); }
  std::shared_ptr<Menu> contextMenu() const { return menuSource_ ? menuSource_() : nullptr; }

  // How a desktop tray that draws its items in squares shows this one: the
  // picture for a square of `pixels` (none: the button's picture), and a
  // title and a line of words for its tooltip. Set before the button's new
  // picture, which tells the tray to look again. A look hands out kept
  // pictures, so a tray that asks again for a size draws nothing anew.
  // A moving look steps on by itself (a pulse): a tray then asks it for the
  // one size its host shows, each step, rather than for every size.
  struct TrayLook {
    std::function<std::shared_ptr<const Image>(int pixels)> square;
    std::string title;
    std::string summary;
    bool moving = false;
  };
  void setTrayLook(TrayLook look) { trayLook_ = std::move(look); }
  const TrayLook& trayLook() const { return trayLook_; }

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
  MenuSource menuSource_;
  TrayLook trayLook_;
  std::optional<PanelEdge> panelEdge_;
  std::unique_ptr<Window> window_;
};

}  // namespace gp
