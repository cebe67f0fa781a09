#pragma once
// The window list from the reported desktop: every reported window front to
// back, ordinary windows on layer 0 and panels, docks and menus above them.
// A window is on screen when it is not minimised and on the shown desktop.
// Any thread.
#include <memory>

#include "platform/system/WindowList.h"
#include "platform/wayland/reported/ReportedDesktopState.h"

namespace gp::wayland {

// Where windows that are not ordinary application windows lie.
inline constexpr int kReportedPanelLayer = 25;

class ReportedWindowList final : public WindowList {
 public:
  explicit ReportedWindowList(std::shared_ptr<const ReportedDesktopState> state) : state_(std::move(state)) {}
  std::vector<WindowInfo> windows(Option option) const override;

 private:
  std::shared_ptr<const ReportedDesktopState> state_;
};

}  // namespace gp::wayland
