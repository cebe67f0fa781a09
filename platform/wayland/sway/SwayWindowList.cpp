/*
 * Turns sway's views into window records and tells listeners when that list may have changed. It
 * keeps no list of its own: each read goes through currentViews, and a change carries no details,
 * so listeners read again.
 */
#include "platform/wayland/sway/SwayWindowList.h"

#include <set>
#include <string>

namespace gp::sway {

WindowInfo windowInfoOf(const SwayWindow& window) {
  WindowInfo info;
  // Only the low 32 bits are kept; SwayWorkspace::raiseWindow narrows container ids the same way
  // to find the view again.
  info.number = static_cast<std::uint32_t>(window.id);
  info.ownerPid = window.pid;
  info.ownerName = window.appId;
  info.bounds = window.rect;
  info.name = window.title;
  info.onScreen = window.visible;
  info.fullScreen = window.fullScreen;
  return info;
}

std::vector<SwayWindow> SwayWindowList::views() const {
  auto views = currentViews(*ipc_);
  return views ? std::move(*views) : std::vector<SwayWindow>{};
}

std::vector<WindowInfo> SwayWindowList::windows(Option option) const {
  std::vector<WindowInfo> out;
  for (const SwayWindow& view : views()) {
    if (option != Option::All && !view.visible) continue;
    out.push_back(windowInfoOf(view));
  }
  return out;
}

void SwayWindowList::handleEvent(Event event, const nlohmann::json& body) {
  if (event != Event::Window && event != Event::Workspace) return;
  // A view's new title or mark moves nothing; terminals retitle often.
  static const std::set<std::string> kUnmoved = {"title", "mark", "urgent"};
  // A window event without a "change" reads as an empty string, so it is still told.
  if (event == Event::Window && body.is_object() && kUnmoved.contains(body.value("change", std::string()))) return;
  changes_.tell();
}

}  // namespace gp::sway
