#include "platform/ui/MemoryWindowServer.h"

#include <algorithm>

namespace gp {

MemoryWindowServer::MemoryWindowServer(pid_t ownPid, std::string ownName)
    : ownPid_(ownPid), ownName_(std::move(ownName)) {
  ScreenInfo main;
  main.displayId = 1;
  main.uuid = "display-1";
  main.frame = {0, 0, 1440, 900};
  main.visibleFrame = {0, 0, 1440, 876};
  main.scaleFactor = 2;
  main.menuBarThickness = 24;
  screens_.push_back(main);
}

void MemoryWindowServer::setScreens(std::vector<ScreenInfo> screens) { screens_ = std::move(screens); }

void MemoryWindowServer::setSafeAreaInsets(uint32_t displayId, EdgeInsets insets) { insets_[displayId] = insets; }

EdgeInsets MemoryWindowServer::safeAreaInsets(uint32_t displayId) const {
  auto it = insets_.find(displayId);
  return it == insets_.end() ? EdgeInsets{} : it->second;
}

double MemoryWindowServer::primaryHeight() const { return screens_.empty() ? 0 : screens_.front().frame.height; }

MemoryWindowServer::Entry* MemoryWindowServer::find(uint32_t number) {
  for (auto& e : order_)
    if (e.info.number == number) return &e;
  return nullptr;
}

uint32_t MemoryWindowServer::addForeignWindow(pid_t pid, std::string ownerName, const Rect& frame, int layer,
                                              std::string title) {
  Entry e;
  e.info.number = nextNumber_++;
  e.info.ownerPid = pid;
  e.info.ownerName = std::move(ownerName);
  e.info.layer = layer;
  e.info.bounds = toServerRect(frame, primaryHeight());
  e.info.name = std::move(title);
  e.info.onScreen = true;
  order_.insert(order_.begin(), e);
  return e.info.number;
}

std::vector<uint32_t> MemoryWindowServer::stackingOrder() const {
  std::vector<uint32_t> out;
  for (const auto& e : order_) out.push_back(e.info.number);
  return out;
}

std::vector<WindowInfo> MemoryWindowServer::windows() const {
  std::vector<WindowInfo> out;
  for (const auto& e : order_) out.push_back(e.info);
  // Higher layers first; within a layer the stacking order stands.
  std::stable_sort(out.begin(), out.end(), [](const WindowInfo& a, const WindowInfo& b) { return a.layer > b.layer; });
  return out;
}

Expected<uint32_t> MemoryWindowServer::createWindow(const ServerWindowState& state) {
  Entry e;
  e.info.number = nextNumber_++;
  e.info.ownerPid = ownPid_;
  e.info.ownerName = ownName_;
  order_.insert(order_.begin(), e);
  updateWindow(e.info.number, state);
  return e.info.number;
}

void MemoryWindowServer::updateWindow(uint32_t number, const ServerWindowState& state) {
  Entry* e = find(number);
  if (!e) return;
  e->info.name = state.title;
  e->info.bounds = state.bounds;
  e->info.layer = state.layer;
  e->info.alpha = state.alpha;
  e->info.onScreen = state.orderedIn;
}

void MemoryWindowServer::destroyWindow(uint32_t number) {
  std::erase_if(order_, [&](const Entry& e) { return e.info.number == number; });
}

void MemoryWindowServer::orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) {
  auto it = std::find_if(order_.begin(), order_.end(), [&](const Entry& e) { return e.info.number == number; });
  if (it == order_.end() || number == relativeTo) return;
  Entry moving = *it;
  order_.erase(it);
  auto rel = std::find_if(order_.begin(), order_.end(), [&](const Entry& e) { return e.info.number == relativeTo; });
  if (relativeTo == 0 || rel == order_.end()) {
    if (place == ServerOrder::Above)
      order_.insert(order_.begin(), moving);
    else
      order_.push_back(moving);
    return;
  }
  order_.insert(place == ServerOrder::Above ? rel : rel + 1, moving);
}

void MemoryWindowServer::activateOwnApplication() {
  if (frontmost_ == ownPid_) return;
  previousFront_ = frontmost_;
  frontmost_ = ownPid_;
}

void MemoryWindowServer::deactivateOwnApplication() {
  if (frontmost_ != ownPid_) return;
  frontmost_ = previousFront_;
  previousFront_.reset();
}

void MemoryWindowServer::raiseForeignWindow(uint32_t number) {
  Entry* e = find(number);
  if (!e || e->info.ownerPid == ownPid_) return;
  frontmost_ = e->info.ownerPid;
  orderWindow(number, ServerOrder::Above, 0);
}

}  // namespace gp
