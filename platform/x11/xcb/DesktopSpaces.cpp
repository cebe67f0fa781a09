/*
 * Translates between the window manager's desktops, numbered from 0, and Space ids, numbered from
 * 1. Apart from displayForWindow(), the methods read the desktop count first and fail with ENOSYS
 * when it is 0. The class keeps nothing between calls but the shared display, so an answer is as
 * fresh as the display's own reads.
 */
#include "platform/x11/xcb/DesktopSpaces.h"

#include <cerrno>

namespace gp::x11 {

namespace {
Error noDesktops() { return makeError("the window manager offers no desktops", ENOSYS); }
}  // namespace

std::vector<SpaceInfo> desktopSpaces(uint32_t count, const std::vector<X11WindowRecord>& frontToBack) {
  std::vector<SpaceInfo> out;
  for (uint32_t d = 0; d < count; ++d) {
    SpaceInfo s{uint64_t{d} + 1, SpaceInfo::kDesktopType};
    for (const X11WindowRecord& r : frontToBack) {
      // A window without a desktop counts nowhere, while one on kAllDesktops takes part in the
      // choice for each desktop.
      bool here = r.desktop && (*r.desktop == d || *r.desktop == kAllDesktops);
      if (!here || r.overrideRedirect || r.hidden || layerFor(r) != 0) continue;
      if (r.fullscreen) s.type = SpaceInfo::kFullscreenType;
      break;  // the front ordinary window decides
    }
    out.push_back(s);
  }
  return out;
}

Expected<std::vector<gp::DisplaySpaces>> DesktopSpaces::managedDisplaySpaces() const {
  uint32_t count = display_->desktopCount();
  if (count == 0) return noDesktops();
  gp::DisplaySpaces d;
  d.displayIdentifier = kDesktopsDisplay;
  d.spaces = desktopSpaces(count, display_->readWindows());
  // The count and the current desktop come from separate reads and may disagree; the bound keeps
  // the index inside spaces, which has count entries.
  if (auto current = display_->currentDesktop(); current && *current < count) d.currentSpace = d.spaces[*current];
  return std::vector<gp::DisplaySpaces>{std::move(d)};
}

Expected<std::string> DesktopSpaces::displayForWindow(std::uint32_t window) const {
  xcb_connection_t* c = display_->x().c();
  // The geometry itself is not used: a missing reply is how a window that does not exist shows
  // itself.
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!g) return makeError("no window " + std::to_string(window), ESRCH);
  return std::string(kDesktopsDisplay);
}

Expected<std::vector<std::uint64_t>> DesktopSpaces::spacesForWindow(std::uint32_t window) const {
  uint32_t count = display_->desktopCount();
  if (count == 0) return noDesktops();
  xcb_ewmh_connection_t* e = display_->x().ewmh();
  uint32_t desktop = 0;
  if (!xcb_ewmh_get_wm_desktop_reply(e, xcb_ewmh_get_wm_desktop(e, window), &desktop, nullptr)) {
    // Not managed (or gone): where it shows is the desktop shown now.
    auto shown = displayForWindow(window);
    if (!shown) return shown.error();
    desktop = display_->currentDesktop().value_or(0);
  }
  std::vector<std::uint64_t> out;
  if (desktop == kAllDesktops) {
    // With three desktops a window on all of them yields 1, 2, 3.
    for (uint32_t d = 0; d < count; ++d) out.push_back(uint64_t{d} + 1);
  } else {
    out.push_back(uint64_t{desktop} + 1);
  }
  return out;
}

Expected<void> DesktopSpaces::setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) {
  uint32_t count = display_->desktopCount();
  if (count == 0) return noDesktops();
  if (displayIdentifier != kDesktopsDisplay) return makeError("no display " + displayIdentifier, EINVAL);
  // Tested before the subtraction below, where a space of 0 would wrap to desktop 4294967295.
  if (space < 1 || space > count) return makeError("no Space " + std::to_string(space), EINVAL);
  display_->requestDesktop(static_cast<uint32_t>(space - 1));
  return {};
}

}  // namespace gp::x11
