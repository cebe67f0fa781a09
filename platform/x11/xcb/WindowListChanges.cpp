/*
 * Decides from an event's type, window and atom alone whether the window list may have changed,
 * without asking the server.
 */
#include "platform/x11/xcb/WindowListChanges.h"

#include <xcb/randr.h>

#include "platform/x11/xcb/RootChildEvents.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

bool changesWindowList(const xcb_generic_event_t& e, XcbConnection& x) {
  const uint8_t type = e.response_type & 0x7F;
  if (isRootChildChange(e, x.root())) return true;
  if (type == XCB_CONFIGURE_NOTIFY) return reinterpret_cast<const xcb_configure_notify_event_t&>(e).window == x.root();
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    // Property changes on other windows do not count, even for the same atoms.
    if (p.window != x.root()) return false;
    const xcb_ewmh_connection_t& ewmh = *x.ewmh();
    return p.atom == ewmh._NET_CLIENT_LIST || p.atom == ewmh._NET_CLIENT_LIST_STACKING ||
           p.atom == ewmh._NET_ACTIVE_WINDOW || p.atom == ewmh._NET_CURRENT_DESKTOP ||
           p.atom == ewmh._NET_WORKAREA;
  }
  // RandR's event numbers start at a base given by the server, so they mean something only when
  // the extension is there.
  return x.hasRandr() && (type == x.randrFirstEvent() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                          type == x.randrFirstEvent() + XCB_RANDR_NOTIFY);
}

}  // namespace gp::x11
