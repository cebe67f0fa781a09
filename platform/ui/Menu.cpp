#include "platform/ui/Menu.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace gp {

Menu::Menu(std::string title) : title_(std::move(title)) {}

Menu::~Menu() {
  for (auto& item : items_) item->menu_ = nullptr;
}

MenuItem& Menu::addItem(std::shared_ptr<MenuItem> item) {
  insertItem(item, numberOfItems());
  return *item;
}

MenuItem& Menu::addItem(std::string title, MenuItem::Action action, std::string keyEquivalent) {
  return addItem(std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent)));
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, int index) {
  if (!item) return;
  if (item->menu_) item->menu_->removeItem(item->menu_->indexOfItem(item.get()));
  index = std::clamp(index, 0, numberOfItems());
  item->menu_ = this;
  items_.insert(items_.begin() + index, std::move(item));
}

void Menu::removeItem(int index) {
  if (index < 0 || index >= numberOfItems()) return;
  items_[index]->menu_ = nullptr;
  items_.erase(items_.begin() + index);
}

void Menu::removeAllItems() {
  for (auto& item : items_) item->menu_ = nullptr;
  items_.clear();
}

MenuItem* Menu::itemAt(int index) const {
  if (index < 0 || index >= numberOfItems()) return nullptr;
  return items_[index].get();
}

MenuItem* Menu::itemWithTitle(std::string_view title) const { return itemAt(indexOfItemWithTitle(title)); }

int Menu::indexOfItem(const MenuItem* item) const {
  for (int i = 0; i < numberOfItems(); ++i)
    if (items_[i].get() == item) return i;
  return -1;
}

int Menu::indexOfItemWithTitle(std::string_view title) const {
  for (int i = 0; i < numberOfItems(); ++i)
    if (!items_[i]->isSeparator() && items_[i]->title() == title) return i;
  return -1;
}

bool Menu::canChoose(int index) const {
  const MenuItem* item = itemAt(index);
  if (!item || item->isSeparator() || item->isHidden() || !item->isEnabled()) return false;
  if (autoenables_ && !item->action() && !item->hasSubmenu()) return false;
  return true;
}

bool Menu::performActionForItem(int index) {
  if (!canChoose(index)) return false;
  std::shared_ptr<MenuItem> item = items_[index];  // the action may edit the menu
  if (item->action()) item->action()(*item);
  return true;
}

bool Menu::performKeyEquivalent(const Event& e) {
  if (e.type != EventType::KeyDown) return false;
  for (int i = 0; i < numberOfItems(); ++i) {
    const MenuItem& item = *items_[i];
    if (item.isSeparator() || item.keyEquivalent().empty()) continue;
    if (item.keyEquivalent() == e.charactersIgnoringModifiers &&
        e.shortcutModifiers() == (item.keyEquivalentModifierMask() & modifier::kShortcutMask))
      return performActionForItem(i);
    if (item.hasSubmenu() && item.submenu()->performKeyEquivalent(e)) return true;
  }
  return false;
}

bool Menu::popUp(Point location, View& view) {
  auto* window = dynamic_cast<Window*>(view.host());
  if (!window) return false;
  Point screen = window->convertPointToScreen(view.convertPointTo(location, nullptr));
  return window->application().popUpMenu(shared_from_this(), screen, window->appearance());
}

}  // namespace gp
