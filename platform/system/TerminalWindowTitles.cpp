/*
 * Decides by string comparison which window of a process shows a given title. Both shows() and
 * showsMark() trim the titles and compare whole parts split at a dash; the lookups apply them to
 * windows of the pid on layer 0. A lookup that returns a window gives none as soon as a second one
 * fits, while the counting functions tell a caller how many there are.
 */
#include "platform/system/TerminalWindowTitles.h"

#include "platform/foundation/Text.h"

namespace gp::terminaltitles {

namespace {

// Hyphen, en dash and em dash, the last two as UTF-8 bytes. The blanks belong to the separator, so
// a hyphen inside a word does not split a title.
constexpr std::string_view kDashes[] = {" - ", " \xe2\x80\x93 ", " \xe2\x80\x94 "};

// The one ordinary window of `pid` whose title `matches`.
template <typename Match>
std::optional<WindowInfo> onlyWindowWhere(const std::vector<WindowInfo>& windows, pid_t pid, Match matches) {
  std::optional<WindowInfo> found;
  for (const WindowInfo& w : windows) {
    if (w.ownerPid != pid || w.layer != 0 || !matches(w.name)) continue;
    if (found) return std::nullopt;
    found = w;
  }
  return found;
}

}  // namespace

bool shows(std::string_view windowTitleIn, std::string_view titleIn) {
  const std::string windowTitle = text::trimSpacesAndTabs(windowTitleIn);
  const std::string title = text::trimSpacesAndTabs(titleIn);
  if (title.empty() || windowTitle.size() < title.size() || windowTitle.compare(0, title.size(), title) != 0)
    return false;
  std::string_view rest = std::string_view(windowTitle).substr(title.size());
  if (rest.empty()) return true;
  for (std::string_view dash : kDashes) {
    // With the title "~/alpha", the window "~/alpha - Terminal" leaves " - Terminal" and matches,
    // while "~/alphabet" leaves "bet" and does not.
    if (rest.size() > dash.size() && rest.compare(0, dash.size(), dash) == 0 &&
        !text::trimSpacesAndTabs(rest.substr(dash.size())).empty())
      return true;
  }
  return false;
}

bool showsMark(std::string_view windowTitleIn, std::string_view markIn) {
  if (shows(windowTitleIn, markIn)) return true;
  const std::string windowTitle = text::trimSpacesAndTabs(windowTitleIn);
  const std::string mark = text::trimSpacesAndTabs(markIn);
  if (mark.empty()) return false;
  for (std::string_view dash : kDashes) {
    const std::size_t tail = dash.size() + mark.size();
    // Something must stand before the dash, and this also keeps the subtraction below from
    // wrapping. For "Terminal - ~/alpha" and the mark "~/alpha", tail is 3 + 7 = 10 of 18 bytes,
    // so before is "Terminal".
    if (windowTitle.size() <= tail) continue;
    const std::string_view before = std::string_view(windowTitle).substr(0, windowTitle.size() - tail);
    if (windowTitle.compare(before.size(), dash.size(), dash) == 0 &&
        windowTitle.compare(before.size() + dash.size(), mark.size(), mark) == 0 &&
        !text::trimSpacesAndTabs(before).empty())
      return true;
  }
  return false;
}

std::optional<WindowInfo> windowShowing(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view title) {
  return onlyWindowWhere(windows, pid, [&](const std::string& name) { return shows(name, title); });
}

int countShowing(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view title) {
  int n = 0;
  for (const WindowInfo& w : windows) n += w.ownerPid == pid && w.layer == 0 && shows(w.name, title);
  return n;
}

std::optional<WindowInfo> windowShowingMark(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view mark) {
  return onlyWindowWhere(windows, pid, [&](const std::string& name) { return showsMark(name, mark); });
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
