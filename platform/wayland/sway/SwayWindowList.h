#pragma once
// The window list from sway's tree: every view, native or Xwayland, numbered
// by its container id, front to back as sway's focus order has them. Any
// thread; its changes come from sway's window and workspace events, on the
// main loop.
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/system/ChangeListeners.h"
#include "platform/system/WindowList.h"
#include "platform/wayland/sway/SwayIpcFrames.h"
#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayTree.h"

namespace gp::sway {

// A view as a window of the list.
WindowInfo windowInfoOf(const SwayWindow& window);

class SwayWindowList final : public WindowList {
 public:
  explicit SwayWindowList(std::shared_ptr<SwayRequests> ipc) : ipc_(std::move(ipc)) {}
  std::vector<WindowInfo> windows(Option option) const override;
  // The views themselves; empty when sway cannot be asked.
  std::vector<SwayWindow> views() const;

  Subscription watchChanges(std::function<void()> fn) const override { return changes_.add(std::move(fn)); }
  // One of sway's events, on the main loop.
  void handleEvent(Event event, const nlohmann::json& body);

 private:
  std::shared_ptr<SwayRequests> ipc_;
  mutable ChangeListeners changes_;  // main thread
};

}  // namespace gp::sway
