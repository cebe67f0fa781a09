#pragma once
// A menu as a tray's host reads it: every entry numbered in depth-first
// order from 1 (0 is the menu itself), so the same menu built again numbers
// alike and a host's click on an entry it was shown reaches the entry now in
// its place. Labels carry the host's mnemonic marks escaped. Main thread.
#include <memory>
#include <string>
#include <vector>

namespace gp {

class Menu;

struct TrayMenuEntry {
  int id = 0;
  int parent = -1;  // the root has none
  std::string label;
  bool separator = false;
  bool enabled = true;
  bool visible = true;
  std::vector<int> children;
  bool operator==(const TrayMenuEntry&) const = default;
};

class TrayMenu {
 public:
  // An empty root without a menu.
  explicit TrayMenu(std::shared_ptr<Menu> menu = nullptr);

  // Every entry, the root first; an entry's index is its id.
  const std::vector<TrayMenuEntry>& entries() const { return entries_; }
  const TrayMenuEntry* entry(int id) const;
  // The same entries, labels and states: a host showing one shows the other.
  bool sameLook(const TrayMenu& other) const { return entries_ == other.entries_; }
  // Runs the entry's action as if chosen; false for the root, a separator, a
  // disabled or hidden entry, a submenu or an id not in the menu.
  bool choose(int id);

 private:
  void add(Menu& menu, int parent);

  std::shared_ptr<Menu> menu_;
  std::vector<TrayMenuEntry> entries_;
  struct Source {
    Menu* menu = nullptr;
    int index = -1;
  };
  std::vector<Source> sources_;  // by id: the menu and index the entry came from
};

// The label a host shows as `title`: underscores doubled, since a single one
// marks the next letter as the mnemonic.
std::string trayMenuLabel(const std::string& title);

}  // namespace gp
