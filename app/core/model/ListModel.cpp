/*
 * Holds the list's state and changes it on refreshes and user actions. update() replaces the rows
 * and brings the idle bookkeeping in line with them. isCollapsed then folds an all-idle project by
 * idleSince_ and idleExpanded_, and any other key by collapsed_. Changes to the orders and pins
 * are written to the user defaults at once, while fold state stays in memory.
 */
#include "app/core/model/ListModel.h"

#include <algorithm>

#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace gp {
namespace {

bool isIdleWord(SessionStatus status) {
  return status == SessionStatus::idle || status == SessionStatus::seen;
}

}  // namespace

ListModel::ListModel(const AppSettings& settings, const WallClock& clock)
    : settings_(settings), clock_(clock) {
  const UserDefaults& d = settings_.defaults();
  folderOrder_ = d.getStringList(kFolderOrderKey).value_or(UserDefaults::StringList{});
  if (auto m = d.getStringListMap(kChildOrderKey)) {
    childOrder_.insert(m->begin(), m->end());
  }
  pinnedFolders_ = d.getStringList(kPinnedKey).value_or(UserDefaults::StringList{});
}

void ListModel::save() const {
  UserDefaults& d = settings_.defaults();
  // A failed save keeps the value for this run; the next save tries again.
  (void)d.set(kFolderOrderKey, folderOrder_);
  (void)d.set(kChildOrderKey, UserDefaults::StringListMap(childOrder_.begin(), childOrder_.end()));
  (void)d.set(kPinnedKey, pinnedFolders_);
}

// False for a folder without rows, so an unknown key falls through to the hand-made folds in
// collapsed_.
bool ListModel::allIdle(const std::string& cwd) const {
  bool any = false;
  for (const SessionRow& r : rows) {
    if (r.cwd != cwd) continue;
    if (!isIdleWord(r.status)) return false;
    any = true;
  }
  return any;
}

void ListModel::update(std::vector<SessionRow> newRows) {
  rows = std::move(newRows);
  // Unfolding an idle project by hand lasts until one of its rows turns active or its rows are
  // gone.
  for (auto it = idleExpanded_.begin(); it != idleExpanded_.end();) {
    it = allIdle(*it) ? std::next(it) : idleExpanded_.erase(it);
  }
  std::set<std::string> folders;
  for (const SessionRow& r : rows) folders.insert(r.cwd);
  const double now = clock_.now();
  for (const std::string& f : folders) {
    if (allIdle(f)) {
      // The first idle time is kept over later refreshes. A project seen active and idle since
      // 1000 folds at 1060; one never seen active gets kDistantPast and folds at once.
      if (!idleSince_.count(f)) idleSince_[f] = wasActive_.count(f) ? now : kDistantPast;
    } else {
      wasActive_.insert(f);
      idleSince_.erase(f);
    }
  }
  // Folders without rows are forgotten, so one that returns already idle folds at once.
  std::erase_if(idleSince_, [&](const auto& e) { return !folders.count(e.first); });
  std::erase_if(wasActive_, [&](const std::string& f) { return !folders.count(f); });
}

bool ListModel::isCollapsed(const std::string& key) const {
  if (allIdle(key)) {
    if (idleExpanded_.count(key)) return false;
    auto since = idleSince_.find(key);
    return since != idleSince_.end() && clock_.now() - since->second >= kIdleFoldDelay;
  }
  return collapsed_.count(key) > 0;
}

void ListModel::toggleCollapse(const std::string& key) {
  if (allIdle(key)) {
    if (isCollapsed(key)) {
      idleExpanded_.insert(key);
    } else {
      idleExpanded_.erase(key);
      // Backdated so that the fold takes effect now and not after kIdleFoldDelay.
      idleSince_[key] = kDistantPast;
    }
    return;
  }
  // erase returns how many keys it removed, so a key that was absent is added instead.
  if (!collapsed_.erase(key)) collapsed_.insert(key);
}

bool ListModel::expandGroup(std::int32_t containingShellPid) {
  auto row = std::find_if(rows.begin(), rows.end(),
                          [&](const SessionRow& r) { return r.shellPid == containingShellPid; });
  if (row == rows.end()) return false;
  if (settings_.sortMode() == AppSettings::SortMode::status) {
    // Status groups fold only through collapsed_, so erasing the key both opens the group and
    // tells whether it was folded.
    return collapsed_.erase(HeaderKind::forStatus(statusGroup(row->status)).collapseKey()) > 0;
  }
  if (!isCollapsed(row->cwd)) return false;
  // Erasing from collapsed_ would not open an all-idle project, because isCollapsed does not look
  // there for one.
  if (allIdle(row->cwd)) {
    idleExpanded_.insert(row->cwd);
  } else {
    collapsed_.erase(row->cwd);
  }
  return true;
}

void ListModel::toggleAgentExpanded(const std::string& tty) {
  if (!agentExpanded_.erase(tty)) agentExpanded_.insert(tty);
}

void ListModel::beginDragCollapseAll() {
  // A repeated call must not overwrite the backup with the all-folded set.
  if (collapseBackup_) return;
  collapseBackup_ = collapsed_;
  std::vector<std::string> folders = orderedFolders();
  collapsed_ = std::set<std::string>(folders.begin(), folders.end());
}

void ListModel::endDragCollapse() {
  if (!collapseBackup_) return;
  collapsed_ = std::move(*collapseBackup_);
  collapseBackup_.reset();
}

void ListModel::setFolderOrder(std::vector<std::string> order) {
  folderOrder_ = std::move(order);
  save();
}

void ListModel::setChildOrder(std::vector<std::string> order, const std::string& cwd) {
  childOrder_[cwd] = std::move(order);
  save();
}

bool ListModel::isPinned(const std::string& cwd) const {
  return std::find(pinnedFolders_.begin(), pinnedFolders_.end(), cwd) != pinnedFolders_.end();
}

void ListModel::togglePin(const std::string& cwd) {
  auto it = std::find(pinnedFolders_.begin(), pinnedFolders_.end(), cwd);
  if (it != pinnedFolders_.end()) {
    pinnedFolders_.erase(it);
  } else {
    // A new pin goes last, and folderSortsBefore lists pinned folders in this order.
    pinnedFolders_.push_back(cwd);
  }
  save();
}

}  // namespace gp
