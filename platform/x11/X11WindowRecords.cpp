/*
 * Converts window records into the window list's entries: filters them by visibility and the
 * caller's option, converts frames to points, and orders the result by layer. layerFor, frameOf
 * and isOnScreen each settle one field from a record, and windowInfosFrom combines them.
 */
#include "platform/x11/X11WindowRecords.h"

#include <algorithm>

#include "platform/ui/WindowStyle.h"

namespace gp {

// The first match wins, so an override-redirect window also marked above gets the pop-up layer,
// not the floating one.
int layerFor(const X11WindowRecord& r) {
  if (r.ownLevel) return *r.ownLevel;
  if (r.kind == X11WindowKind::Desktop) return kDesktopLayer;
  if (r.overrideRedirect || r.kind == X11WindowKind::Menu || r.kind == X11WindowKind::Notification)
    return windowlevel::kPopUpMenu;
  if (r.kind == X11WindowKind::Dock) return windowlevel::kStatusBar;
  if (r.above) return windowlevel::kFloating;
  if (r.below) return -1;
  return windowlevel::kNormal;
}

// Grows the client area by its borders: a client at (100, 100), 800 by 600, with 4 left, right and
// bottom and 24 on top gives (96, 76), 808 by 628.
PixelRect frameOf(const X11WindowRecord& r) {
  return {r.client.x - static_cast<int32_t>(r.frameLeft), r.client.y - static_cast<int32_t>(r.frameTop),
          r.client.width + r.frameLeft + r.frameRight, r.client.height + r.frameTop + r.frameBottom};
}

bool isOnScreen(const X11WindowRecord& r, std::optional<uint32_t> currentDesktop) {
  if (!r.viewable || r.hidden || r.alpha <= 0) return false;
  // A window whose desktop is unknown counts as on screen, as does every viewable one when the
  // current desktop is unknown.
  if (!r.desktop || *r.desktop == kAllDesktops || !currentDesktop) return true;
  return *r.desktop == *currentDesktop;
}

std::vector<WindowInfo> windowInfosFrom(const std::vector<X11WindowRecord>& frontToBack,
                                        std::optional<uint32_t> currentDesktop, WindowList::Option option,
                                        const X11Geometry& geometry) {
  std::vector<WindowInfo> out;
  out.reserve(frontToBack.size());
  for (const X11WindowRecord& r : frontToBack) {
    WindowInfo w;
    w.onScreen = isOnScreen(r, currentDesktop);
    if (option != WindowList::Option::All && !w.onScreen) continue;
    if (option == WindowList::Option::OnScreenOnlyExcludingDesktop && r.kind == X11WindowKind::Desktop) continue;
    w.number = r.id;
    w.ownerPid = r.pid;
    w.ownerName = r.ownerName;
    w.layer = layerFor(r);
    w.bounds = geometry.toServer(frameOf(r));
    w.alpha = r.alpha;
    w.name = r.title;
    w.fullScreen = r.fullscreen;
    out.push_back(std::move(w));
  }
  // Stable, so windows sharing a layer keep their front-to-back order.
  std::stable_sort(out.begin(), out.end(), [](const WindowInfo& a, const WindowInfo& b) { return a.layer > b.layer; });
  return out;
}

}  // namespace gp
