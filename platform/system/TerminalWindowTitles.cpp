#include "platform/system/TerminalWindowTitles.h"

#include "platform/foundation/Text.h"

namespace gp::terminaltitles {

bool shows(std::string_view windowTitleIn, std::string_view titleIn) {
  const std::string windowTitle = text::trimSpacesAndTabs(windowTitleIn);
  const std::string title = text::trimSpacesAndTabs(titleIn);
  if (title.empty() || windowTitle.size() < title.size() || windowTitle.compare(0, title.size(), title) != 0)
    return false;
  std::string_view rest = std::string_view(windowTitle).substr(title.size());
  if (rest.empty()) return true;
  for (std::string_view dash : {" - ", " \xe2\x80\x93 ", " \xe2\x80\x94 "}) {
    if (rest.size() > dash.size() && rest.compare(0, dash.size(), dash) == 0 &&
        !text::trimSpacesAndTabs(rest.substr(dash.size())).empty())
      return true;
  }
  return false;
}

std::optional<WindowInfo> windowShowing(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view title) {
  std::optional<WindowInfo> found;
  for (const WindowInfo& w : windows) {
    if (w.ownerPid != pid || w.layer != 0 || !shows(w.name, title)) continue;
    if (found) return std::nullopt;
    found = w;
  }
  return found;
}

int ordinaryWindows(const std::vector<WindowInfo>& windows, pid_t pid) {
  int n = 0;
  for (const WindowInfo& w : windows) n += w.ownerPid == pid && w.layer == 0;
  return n;
}

std::optional<WindowInfo> onlyWindow(const std::vector<WindowInfo>& windows, pid_t pid) {
  std::optional<WindowInfo> found;
  for (const WindowInfo& w : windows) {
    if (w.ownerPid != pid || w.layer != 0) continue;
    if (found) return std::nullopt;
    found = w;
  }
  return found;
}

}  // namespace gp::terminaltitles
