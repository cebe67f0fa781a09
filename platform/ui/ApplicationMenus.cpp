#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/ScriptedUser.h"

namespace gp {

namespace {
ScriptedUser::ShownMenu describe(const Menu& menu) {
  ScriptedUser::ShownMenu shown;
  for (const auto& item : menu.items())
    if (!item->isHidden()) shown.items.push_back(item->isSeparator() ? "-" : item->title());
  return shown;
}
}  // namespace

bool Application::popUpMenu(std::shared_ptr<Menu> menu, Point screenTopLeft, std::optional<Appearance> appearance) {
  if (!menu) return false;
  dismissMenu();
  if (menu->onWillOpen) menu->onWillOpen(*menu);
  if (user_) {
    user_->menus.push_back(describe(*menu));
    if (auto answer = user_->takeMenuAnswer()) {
      int index = answer->title ? menu->indexOfItemWithTitle(*answer->title) : -1;
      bool chosen = menu->canChoose(index);
      // Recorded before the action runs, which may put up another menu.
      if (chosen) user_->menus.back().chosen = *answer->title;
      if (chosen) menu->performActionForItem(index);
      if (menu->onDidClose) menu->onDidClose(*menu);
      return chosen;
    }
  }
  openMenu_ = menu;
  menuWindow_ = std::make_unique<MenuWindow>(*this, menu, screenTopLeft);
  if (appearance) menuWindow_->setWindowAppearance(appearance);
  menuWindow_->orderFront();
  return false;
}

bool Application::chooseMenuItem(std::string_view title) {
  if (!openMenu_) return false;
  return chooseMenuItemAt(openMenu_->indexOfItemWithTitle(title));
}

bool Application::chooseMenuItemAt(int index) {
  if (!openMenu_ || !openMenu_->canChoose(index)) return false;
  std::shared_ptr<Menu> menu = std::move(openMenu_);
  openMenu_.reset();
  // The menu window may be the one whose view is reporting the click, so it
  // goes once the click is handled.
  closeMenuWindow();
  if (user_ && !user_->menus.empty()) user_->menus.back().chosen = menu->itemAt(index)->title();
  menu->performActionForItem(index);
  if (menu->onDidClose) menu->onDidClose(*menu);
  return true;
}

void Application::dismissMenu() {
  if (!openMenu_) return;
  std::shared_ptr<Menu> menu = std::move(openMenu_);
  openMenu_.reset();
  closeMenuWindow();
  if (menu->onDidClose) menu->onDidClose(*menu);
}

void Application::closeMenuWindow() {
  if (!menuWindow_) return;
  menuWindow_->orderOut();
  // Destroyed on the next turn: it may be in the middle of handling the click.
  retiredMenuWindows_.push_back(std::move(menuWindow_));
  loop().async(weak_.bind([](Application& app) { app.retiredMenuWindows_.clear(); }));
}

}  // namespace gp
