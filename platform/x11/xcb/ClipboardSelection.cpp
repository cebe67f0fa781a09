#include "platform/x11/xcb/ClipboardSelection.h"

#include <cstring>

namespace gp::x11 {

namespace {
// How long a paste waits for the owner's answer: a program that never
// answers must not leave the paste pending for ever.
constexpr double kReadTimeout = 1.0;
// Larger texts come in pieces (INCR), which a one-line field does not need.
constexpr uint32_t kMaxRead = 1 << 20;
}  // namespace

ClipboardSelection::ClipboardSelection(XcbConnection& x, MainLoop& loop) : x_(x), loop_(loop) {
  xcb_connection_t* c = x_.c();
  window_ = xcb_generate_id(c);
  // An input-only window nobody sees: the selection's owner and the place
  // conversions are written to. Property changes are what it listens for.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, 0, window_, x_.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                    XCB_CW_EVENT_MASK, &events);
  clipboard_ = x_.intern("CLIPBOARD");
  targets_ = x_.intern("TARGETS");
  incr_ = x_.intern("INCR");
  text_atom_ = x_.intern("TEXT");
  property_ = x_.intern("_GLIMMERPOD_CLIPBOARD");
  x_.flush();
}

ClipboardSelection::~ClipboardSelection() {
  timeout_.invalidate();
  xcb_destroy_window(x_.c(), window_);
  x_.flush();
}

void ClipboardSelection::setText(std::string text) {
  owned_ = std::move(text);
  xcb_set_selection_owner(x_.c(), window_, clipboard_, x_.lastTime());
  x_.flush();
}

void ClipboardSelection::readText(TextReply reply) {
  // Through the server even while we hold the clipboard: another program
  // may have taken it a moment ago, which only the server knows yet.
  waiting_.push_back(std::move(reply));
  if (waiting_.size() > 1) return;  // the conversion under way answers it too
  xcb_convert_selection(x_.c(), window_, clipboard_, x_.atoms().utf8String, property_, x_.lastTime());
  x_.flush();
  timeout_ = loop_.addTimer(kReadTimeout, false, weak_.bind([](ClipboardSelection& self) {
    self.finishReads(std::nullopt);
  }));
}

void ClipboardSelection::finishReads(std::optional<std::string> text) {
  timeout_.invalidate();
  std::vector<TextReply> replies;
  replies.swap(waiting_);
  for (auto& reply : replies) reply(text);
}

bool ClipboardSelection::handle(const xcb_generic_event_t& e) {
  switch (e.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST: {
      const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(e);
      if (request.owner != window_) return false;
      answerRequest(request);
      return true;
    }
    case XCB_SELECTION_CLEAR: {
      const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(e);
      if (clear.owner != window_) return false;
      // Another program copied: the clipboard is theirs now.
      if (clear.selection == clipboard_) owned_.reset();
      return true;
    }
    case XCB_SELECTION_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
      if (notify.requestor != window_) return false;
      received(notify);
      return true;
    }
    default: return false;
  }
}

void ClipboardSelection::answerRequest(const xcb_selection_request_event_t& request) {
  xcb_connection_t* c = x_.c();
  const xcb_atom_t utf8 = x_.atoms().utf8String;
  // Old clients name no property: the target's name is used instead.
  xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
  if (request.selection != clipboard_ || !owned_) {
    property = XCB_NONE;
  } else if (request.target == targets_) {
    const xcb_atom_t offered[] = {targets_, utf8, XCB_ATOM_STRING, text_atom_};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                        sizeof offered / sizeof offered[0], offered);
  } else if (request.target == utf8 || request.target == XCB_ATOM_STRING || request.target == text_atom_) {
    const xcb_atom_t type = request.target == XCB_ATOM_STRING ? xcb_atom_t{XCB_ATOM_STRING} : utf8;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                        static_cast<uint32_t>(owned_->size()), owned_->data());
  } else {
    property = XCB_NONE;  // a kind of data we do not offer
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  char event[32] = {};
  std::memcpy(event, &notify, sizeof notify);
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
  x_.flush();
}

void ClipboardSelection::received(const xcb_selection_notify_event_t& notify) {
  if (waiting_.empty()) return;
  if (notify.property == XCB_NONE) {
    finishReads(std::nullopt);
    return;
  }
  xcb_connection_t* c = x_.c();
  Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
      c, xcb_get_property(c, 1, window_, notify.property, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxRead / 4), nullptr));
  x_.flush();
  if (!r || r->format != 8 || r->type == incr_ || r->bytes_after > 0) {
    finishReads(std::nullopt);
    return;
  }
  finishReads(std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                          static_cast<size_t>(xcb_get_property_value_length(r.get()))));
}

}  // namespace gp::x11
