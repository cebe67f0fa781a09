#pragma once
// A list of menu items shown as a context menu, a status item's menu or a
// pop-up. Showing goes through the application (Application::popUpMenu),
// which a scripted user answers in tests. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Event.h"
#include "platform/ui/MenuItem.h"

namespace gp {

class View;

class Menu : public std::enable_shared_from_this<Menu> {
 public:
  explicit Menu(std::string title = {});
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // ---- Items ----
  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  int numberOfItems() const { return static_cast<int>(items_.size()); }
  // An item belongs to one menu: adding takes it from the old one.
  MenuItem& addItem(std::shared_ptr<MenuItem> item);
  MenuItem& addItem(std::string title, MenuItem::Action action, std::string keyEquivalent = {});
  void insertItem(std::shared_ptr<MenuItem> item, int index);  // clamped
  void removeItem(int index);
  void removeAllItems();
  MenuItem* itemAt(int index) const;
  MenuItem* itemWithTitle(std::string_view title) const;
  int indexOfItem(const MenuItem* item) const;            // -1 when absent
  int indexOfItemWithTitle(std::string_view title) const;  // -1 when absent

  // Items without an action are disabled while this is on.
  void setAutoenablesItems(bool on) { autoenables_ = on; }
  // Whether the item at `index` can be chosen now.
  bool canChoose(int index) const;
  // Runs the item's action as if chosen; false when it cannot be chosen.
  bool performActionForItem(int index);
  // Chooses the item whose key equivalent matches a key-down event.
  bool performKeyEquivalent(const Event& e);

  // ---- Showing ----
  // Called before the menu is shown, and after it closed (chosen or not).
  std::function<void(Menu&)> onWillOpen;
  std::function<void(Menu&)> onDidClose;
  // Shows the menu with its top-left corner at `location` in `view`'s
  // coordinates (Application::popUpMenu takes screen points). True when an
  // item was chosen at once (a scripted answer); otherwise the menu stays on
  // screen. False also for a view outside any window.
  bool popUp(Point location, View& view);

 private:
  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  bool autoenables_ = true;
};

}  // namespace gp
