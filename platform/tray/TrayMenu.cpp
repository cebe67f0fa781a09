/*
 * Flattens a menu and its submenus into one list and runs a chosen entry through the menu it came
 * from. The entries and their sources grow in step, so one id indexes both.
 */
#include "platform/tray/TrayMenu.h"

#include "platform/ui/Menu.h"

namespace gp {

std::string trayMenuLabel(const std::string& title) {
  std::string out;
  out.reserve(title.size());
  for (char c : title) {
    out += c;
    if (c == '_') out += '_';
  }
  return out;
}

TrayMenu::TrayMenu(std::shared_ptr<Menu> menu) : menu_(std::move(menu)) {
  entries_.push_back({});
  sources_.push_back({});
  if (menu_) add(*menu_, 0);
}

void TrayMenu::add(Menu& menu, int parent) {
  for (int i = 0; i < menu.numberOfItems(); ++i) {
    const MenuItem& item = *menu.itemAt(i);
    TrayMenuEntry e;
    // File holding Open, followed by Edit, numbers them 1, 2 and 3.
    e.id = static_cast<int>(entries_.size());
    e.parent = parent;
    e.separator = item.isSeparator();
    if (!e.separator) e.label = trayMenuLabel(item.title());
    e.enabled = e.separator || menu.canChoose(i);
    e.visible = !item.isHidden();
    // The parent is reached by index because push_back may move the entries, which would leave a
    // held reference dangling.
    entries_[parent].children.push_back(e.id);
    entries_.push_back(e);
    sources_.push_back({&menu, i});
    // Recurses only after the push, since the children attach themselves to this entry by its id.
    if (item.hasSubmenu()) add(*item.submenu(), e.id);
  }
}

const TrayMenuEntry* TrayMenu::entry(int id) const {
  if (id < 0 || id >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[id];
}

bool TrayMenu::choose(int id) {
  const TrayMenuEntry* e = entry(id);
  if (!e || id == 0 || !e->children.empty()) return false;
  const Source& source = sources_[id];
  // The menu holds this entry's menu (and its submenus) alive while it runs.
  std::shared_ptr<Menu> keep = menu_;
  return source.menu->performActionForItem(source.index);
}

}  // namespace gp
