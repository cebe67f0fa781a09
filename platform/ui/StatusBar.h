#pragma once
// The system status bar along the top of the primary screen: items sit in
// it from the right edge leftwards in the order they were made, each in a
// small window of its own at the status-bar level. Owned by the application.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace gp {

class Application;
class StatusItem;

class StatusBar {
 public:
  static constexpr double kDefaultThickness = 24;
  static constexpr double kRightInset = 8;
  static constexpr double kItemSpacing = 4;

  explicit StatusBar(Application& app);
  ~StatusBar();
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  Application& application() const { return app_; }
  // The bar's height: the primary screen's menu bar, else the default.
  double thickness() const;
  // A new item, rightmost but for the items made before it. Length is a
  // width in points or StatusItem::kVariableLength / kSquareLength.
  std::shared_ptr<StatusItem> statusItem(double length);
  // The items in the bar, in the order they were made.
  const std::vector<StatusItem*>& items() const { return items_; }
  // Places every visible item again (after a length or screen change).
  void layoutItems();

  // Where a desktop without this bar shows an item of `size` (the index
  // counts the visible items before it): a tray that reports where the user
  // clicked, or a window of its own. None: along the top of the primary screen.
  using Placement = std::function<Rect(const StatusItem& item, Size size, std::size_t index)>;
  void setPlacement(Placement placement);

  // Whether a desktop's tray shows the items, their windows kept off the
  // screen; set by that desktop.
  void setShownByTray(bool shown) { shownByTray_ = shown; }
  bool shownByTray() const { return shownByTray_; }
  // The frames of the items' windows that stand on the screen themselves (no
  // tray shows them), so other windows of ours can keep clear of them.
  std::vector<Rect> framesOnScreen() const;

 private:
  friend class StatusItem;
  void itemGone(StatusItem* item);

  Application& app_;
  std::vector<StatusItem*> items_;
  Placement placement_;
  bool shownByTray_ = false;
};

}  // namespace gp
