#pragma once
// A menu on screen: a borderless panel at the pop-up menu level listing the
// items top to bottom. A click on an item chooses it through the
// application; the presenter renders it like any window.
#include <memory>
#include <optional>

#include "platform/ui/Panel.h"

namespace gp {

class Menu;
class MenuView;

class MenuWindow : public Panel {
 public:
  static constexpr double kItemHeight = 22;
  static constexpr double kSeparatorHeight = 11;
  static constexpr double kVerticalPadding = 4;
  static constexpr double kMinWidth = 120;

  // Top-left corner at `screenTopLeft`, moved inside the screen's visible
  // frame (MenuPlacement).
  MenuWindow(Application& app, std::shared_ptr<Menu> menu, Point screenTopLeft);

  const std::shared_ptr<Menu>& menu() const { return menu_; }
  // Where item `index` lies, in screen coordinates (empty for hidden items).
  Rect itemRectOnScreen(int index) const;
  // The item under a point in window coordinates; -1 for none.
  int itemAt(Point inWindow) const;
  int highlightedItem() const { return highlighted_; }
  void setHighlightedItem(int index);

  bool canBecomeKey() const override { return false; }

  // The size a menu's items need.
  static Size sizeFor(const Menu& menu);

 private:
  std::shared_ptr<Menu> menu_;
  std::shared_ptr<MenuView> view_;
  int highlighted_ = -1;
};

}  // namespace gp
