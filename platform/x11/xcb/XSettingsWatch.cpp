/*
 * Keeps the two theme names in step with whichever window owns the settings selection. Starting
 * opens a connection, interns the atoms, installs the event handler and looks for an owner. Later
 * events either look for the owner again or, when only its property changed, just read it again.
 * Both paths end by storing the names and calling the sink.
 */
#include "platform/x11/xcb/XSettingsWatch.h"

#include "platform/x11/xcb/XSettingsBlob.h"

namespace gp::x11 {
namespace {

// A settings blob is a few kilobytes; more than this is not one.
constexpr uint32_t kMaxWords = 256 * 1024;

}  // namespace

Expected<std::unique_ptr<XSettingsWatch>> XSettingsWatch::start(MainLoop& loop, const std::string& display,
                                                                Sink sink) {
  auto x = XcbConnection::open(display, false);
  if (!x) return x.error();
  std::unique_ptr<XSettingsWatch> watch(new XSettingsWatch(std::move(*x), std::move(sink)));
  XcbConnection& c = *watch->x_;
  watch->selection_ = c.intern("_XSETTINGS_S" + std::to_string(c.screenNumber()));
  watch->settings_ = c.intern("_XSETTINGS_SETTINGS");
  watch->manager_ = c.intern("MANAGER");
  // A new settings manager says so to the root's structure listeners.
  uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // Selected before the first search for an owner, so a manager that starts just after that search
  // is still heard.
  xcb_change_window_attributes(c.c(), c.root(), XCB_CW_EVENT_MASK, &rootEvents);
  // The raw pointer relies on the watch owning the connection that holds this handler.
  c.setHandler([raw = watch.get()](const xcb_generic_event_t& e) { raw->handle(e); });
  c.attach(loop);
  // This already calls the sink, before the caller has been handed the watch.
  watch->findOwner();
  return watch;
}

XSettingsWatch::XSettingsWatch(std::unique_ptr<XcbConnection> x, Sink sink) : x_(std::move(x)), sink_(std::move(sink)) {}

void XSettingsWatch::findOwner() {
  xcb_connection_t* c = x_->c();
  // Held so the owner cannot go between asking for it and listening to it.
  xcb_grab_server(c);
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
  // No reply and no owner both give 0, which readSettings takes as no settings.
  owner_ = owner ? owner->owner : 0;
  if (owner_) {
    uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, owner_, XCB_CW_EVENT_MASK, &events);
  }
  xcb_ungrab_server(c);
  // The ungrab sits in the output buffer until flushed, and the server serves no other client
  // until it arrives.
  x_->flush();
  readSettings();
}

void XSettingsWatch::readSettings() {
  std::optional<std::string> theme, icons;
  if (owner_) {
    xcb_connection_t* c = x_->c();
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, owner_, settings_, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxWords), nullptr));
    // A property that does not exist comes back with format 0, so both names stay empty.
    if (reply && reply->format == 8) {
      std::string_view blob(static_cast<const char*>(xcb_get_property_value(reply.get())),
                            static_cast<size_t>(xcb_get_property_value_length(reply.get())));
      // A blob that fails to parse clears the names too; the earlier ones are not kept.
      if (auto parsed = parseXSettings(blob)) {
        theme = parsed->string("Net/ThemeName");
        icons = parsed->string("Net/IconThemeName");
      }
    }
    // Events that came while the reply was awaited wait in the queue.
    x_->scheduleDrain();
  }
  theme_ = std::move(theme);
  iconTheme_ = std::move(icons);
  if (sink_) sink_(theme_);
}

void XSettingsWatch::handle(const xcb_generic_event_t& e) {
  // The top bit marks events sent by another client, as manager announcements are; masking it lets
  // them match.
  switch (e.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (p.window == owner_ && p.atom == settings_) readSettings();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& d = reinterpret_cast<const xcb_destroy_notify_event_t&>(e);
      // The search finds a successor or 0, and with 0 the sink hears that there is no theme.
      if (d.window == owner_) findOwner();
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
      // Managers of other selections announce themselves with the same message; its second word
      // tells which selection was taken.
      if (m.type == manager_ && m.format == 32 && m.data.data32[1] == selection_) findOwner();
      break;
    }
    default: break;
  }
}

}  // namespace gp::x11
