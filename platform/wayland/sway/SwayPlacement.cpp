/*
 * Sends window placements as sway commands and keeps those that failed in waiting_, by X window
 * id. A "new" event for such a window sends its placement again, and "close" drops it.
 */
#include "platform/wayland/sway/SwayPlacement.h"

#include <string>

#include "platform/foundation/Json.h"

namespace gp::sway {

bool SwayPlacement::send(std::uint32_t xid, const Place& place) {
  return static_cast<bool>(ipc_->command("[id=" + std::to_string(xid) + "] floating enable, " +
                                         (place.sticky ? "sticky enable, " : "") + "move absolute position " +
                                         std::to_string(place.x) + " px " + std::to_string(place.y) + " px"));
}

// A newer placement replaces one still waiting for the same window.
void SwayPlacement::place(std::uint32_t xid, Place place) {
  if (send(xid, place)) {
    // An older placement left waiting would be sent at the next "new" event and move the window
    // back.
    waiting_.erase(xid);
  } else {
    waiting_[xid] = place;  // not mapped on sway's side yet
  }
}

void SwayPlacement::handleWindowEvent(const nlohmann::json& body) {
  if (!body.is_object()) return;
  const std::string change = body.value("change", std::string());
  auto container = body.find("container");
  if (container == body.end() || !container->is_object()) return;
  auto window = container->find("window");
  if (window == container->end()) return;
  auto xid = json::toInt64(*window);
  if (!xid) return;
  auto it = waiting_.find(static_cast<std::uint32_t>(*xid));
  if (it == waiting_.end()) return;
  // A retry that fails leaves the entry in waiting_ for a later "new" event.
  if (change == "close") {
    waiting_.erase(it);
  } else if (change == "new" && send(it->first, it->second)) {
    waiting_.erase(it);
  }
}

}  // namespace gp::sway
