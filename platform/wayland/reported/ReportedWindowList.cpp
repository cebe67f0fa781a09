/*
 * Builds the window list from one snapshot of the reported desktop, leaving out off-screen windows
 * unless all are asked for, and puts higher layers first.
 */
#include "platform/wayland/reported/ReportedWindowList.h"

#include <algorithm>

namespace gp::wayland {

std::vector<WindowInfo> ReportedWindowList::windows(Option option) const {
  const ReportedDesktop desktop = state_->snapshot();
  std::vector<WindowInfo> out;
  out.reserve(desktop.windows.size());
  for (const ReportedWindow& w : desktop.windows) {
    WindowInfo info;
    info.onScreen = desktop.shown(w);
    if (option != Option::All && !info.onScreen) continue;
    info.number = state_->numberOf(w.id);
    if (info.number == 0) continue;  // replaced by a newer report meanwhile
    info.ownerPid = w.pid;
    info.ownerName = w.app;
    info.layer = w.normal ? 0 : kReportedPanelLayer;
    info.bounds = w.frame;
    info.name = w.title;
    info.fullScreen = w.fullScreen;
    out.push_back(std::move(info));
  }
  // Stable, so windows on one layer keep the report's order: application A, panel, application B
  // becomes panel, A, B.
  std::stable_sort(out.begin(), out.end(), [](const WindowInfo& a, const WindowInfo& b) { return a.layer > b.layer; });
  return out;
}

}  // namespace gp::wayland
