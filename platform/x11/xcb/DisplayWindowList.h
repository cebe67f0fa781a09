#pragma once
// The window list of an X display: every client's windows front to back
// (see X11WindowRecords for layers, frames and what counts as on screen).
// Any thread. Private to this floor.
#include <memory>

#include "platform/system/WindowList.h"
#include "platform/x11/xcb/SystemDisplay.h"

namespace gp::x11 {

class DisplayWindowList final : public WindowList {
 public:
  explicit DisplayWindowList(std::shared_ptr<SystemDisplay> display) : display_(std::move(display)) {}
  std::vector<WindowInfo> windows(Option option) const override {
    std::optional<uint32_t> shown;
    auto records = display_->readWindows(&shown);
    return windowInfosFrom(records, shown, option, display_->geometry());
  }

 private:
  std::shared_ptr<SystemDisplay> display_;
};

}  // namespace gp::x11
