/*
 * Answers questions about Spaces from copies of the last report, and sends a switch on as a
 * command after checking it against that report.
 */
#include "platform/wayland/reported/ReportedSpaces.h"

#include <cerrno>

namespace gp::wayland {

Expected<std::vector<DisplaySpaces>> ReportedSpaces::managedDisplaySpaces() const {
  // Without this check the state's default of one desktop would pass for a real answer.
  if (!state_->hasReport()) return makeError("the desktops are not known yet", EAGAIN);
  const ReportedDesktop desktop = state_->snapshot();
  DisplaySpaces display;
  display.displayIdentifier = kReportedDisplay;
  for (int n = 1; n <= desktop.desktops; ++n) {
    display.spaces.push_back(SpaceInfo{static_cast<std::uint64_t>(n), SpaceInfo::kDesktopType});
  }
  display.currentSpace = SpaceInfo{static_cast<std::uint64_t>(desktop.current), SpaceInfo::kDesktopType};
  return std::vector<DisplaySpaces>{std::move(display)};
}

Expected<ReportedWindow> ReportedSpaces::window(std::uint32_t number, ReportedDesktop* desktop) const {
  // The two reads lock separately, so a new report may come between them. A window gone by then
  // ends in the same error as an unknown number.
  auto id = state_->idOf(number);
  *desktop = state_->snapshot();
  const ReportedWindow* w = id ? desktop->find(*id) : nullptr;
  if (!w) return makeError("no window " + std::to_string(number), ENOENT);
  return *w;
}

Expected<std::string> ReportedSpaces::displayForWindow(std::uint32_t number) const {
  ReportedDesktop desktop;
  auto w = window(number, &desktop);
  if (!w) return w.error();
  return std::string(kReportedDisplay);
}

Expected<std::vector<std::uint64_t>> ReportedSpaces::spacesForWindow(std::uint32_t number) const {
  ReportedDesktop desktop;
  auto w = window(number, &desktop);
  if (!w) return w.error();
  // A window on desktop 3 gives {3}; one with desktop 0 among 4 desktops gives {1, 2, 3, 4}.
  if (w->desktop != 0) return std::vector<std::uint64_t>{static_cast<std::uint64_t>(w->desktop)};
  std::vector<std::uint64_t> all;
  for (int n = 1; n <= desktop.desktops; ++n) all.push_back(static_cast<std::uint64_t>(n));
  return all;
}

Expected<void> ReportedSpaces::setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) {
  if (displayIdentifier != kReportedDisplay) return makeError("no display " + displayIdentifier, ENOENT);
  const ReportedDesktop desktop = state_->snapshot();
  // Checked at full width before the cast to int, which could turn a huge number into a valid
  // desktop.
  if (space < 1 || space > static_cast<std::uint64_t>(desktop.desktops)) {
    return makeError("no desktop " + std::to_string(space), ENOENT);
  }
  // Success means only that the request was handed on, not that the desktop has changed.
  commands_->showDesktop(static_cast<int>(space));
  return {};
}

}  // namespace gp::wayland
