#pragma once
// The window list from the reported desktop: every reported window front to
// back, ordinary windows on layer 0 and panels, docks and menus above them.
// A window is on screen when it is not minimised and on the shown desktop.
// Any thread; its changes are told on the main loop, as each report that
// changes the desktop is taken (the scripts report after every change).
#include <memory>

#include "platform/system/ChangeListeners.h"
#include "platform/system/WindowList.h"
#include "platform/wayland/reported/ReportedDesktopState.h"

namespace gp::wayland {

// Where windows that are not ordinary application windows lie.
inline constexpr int kReportedPanelLayer = 25;

class ReportedWindowList final : public WindowList {
 public:
  explicit ReportedWindowList(std::shared_ptr<const ReportedDesktopState> state) : state_(std::move(state)) {}
  std::vector<WindowInfo> windows(Option option) const override;
  Subscription watchChanges(std::function<void()> fn) const override { return changes_.add(std::move(fn)); }
  // A report changed the desktop; main thread.
  void changed() const { changes_.tell(); }

 private:
  std::shared_ptr<const ReportedDesktopState> state_;
  mutable ChangeListeners changes_;  // main thread
};

}  // namespace gp::wayland
