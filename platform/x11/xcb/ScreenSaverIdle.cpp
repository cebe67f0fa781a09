/*
 * Asks the server for the idle time with one blocking round trip per call, after looking for the
 * extension once at construction.
 */
#include "platform/x11/xcb/ScreenSaverIdle.h"

#include <xcb/screensaver.h>

namespace gp::x11 {

ScreenSaverIdle::ScreenSaverIdle(std::shared_ptr<SystemDisplay> display) : display_(std::move(display)) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(display_->x().c(), &xcb_screensaver_id);
  available_ = ext && ext->present;
}

double ScreenSaverIdle::secondsSinceLastInput() const {
  if (!available_) return 0;
  xcb_connection_t* c = display_->x().c();
  Reply<xcb_screensaver_query_info_reply_t> info(
      xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, display_->x().root()), nullptr));
  // A failed query counts as no idle time; otherwise 1500 ms gives 1.5.
  if (!info) return 0;
  return info->ms_since_user_input / 1000.0;
}

}  // namespace gp::x11
