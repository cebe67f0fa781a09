#pragma once
// The window list of an X display: every client's windows front to back
// (see X11WindowRecords for layers, frames and what counts as on screen),
// its changes heard on the events connection (WindowListChanges). Any
// thread; the changes on the main loop. Private to this floor.
#include <memory>

#include "platform/system/WindowList.h"
#include "platform/x11/xcb/SystemDisplay.h"
#include "platform/x11/xcb/SystemEvents.h"

namespace gp::x11 {

class DisplayWindowList final : public WindowList {
 public:
  DisplayWindowList(std::shared_ptr<SystemDisplay> display, std::shared_ptr<SystemEvents> events)
      : display_(std::move(display)), events_(std::move(events)) {}
  std::vector<WindowInfo> windows(Option option) const override {
    std::optional<uint32_t> shown;
    auto records = display_->readWindows(&shown);
    return windowInfosFrom(records, shown, option, display_->geometry());
  }
  std::optional<WindowInfo> window(std::uint32_t number) const override {
    std::optional<uint32_t> shown;
    auto record = display_->readWindow(number, &shown);
    if (!record) return std::nullopt;
    auto infos = windowInfosFrom({*record}, shown, Option::All, display_->geometry());
    if (infos.empty()) return std::nullopt;
    return std::move(infos.front());
  }
  Subscription watchChanges(std::function<void()> fn) const override;
  // Every top-level window costs a round of requests: a turn reads once
  // for the list, the workspace and the desktops alike (one display).
  Subscription shareReads() const override { return display_->shareWindowReads(); }

 private:
  std::shared_ptr<SystemDisplay> display_;
  std::shared_ptr<SystemEvents> events_;
};

}  // namespace gp::x11
