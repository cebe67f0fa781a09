#pragma once
// The system status bar along the top of the primary screen: items sit in
// it from the right edge leftwards in the order they were made, each in a
// small window of its own at the status-bar level. Owned by the application.
#include <memory>
#include <vector>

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
  void removeStatusItem(StatusItem& item);
  // The items in the bar, in the order they were made.
  const std::vector<StatusItem*>& items() const { return items_; }
  // Places every visible item again (after a length or screen change).
  void layoutItems();

 private:
  friend class StatusItem;
  void itemGone(StatusItem* item);

  Application& app_;
  std::vector<StatusItem*> items_;
};

}  // namespace gp
