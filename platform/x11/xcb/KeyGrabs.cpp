/*
 * Registers global hot keys by grabbing key and modifier combinations on the root window, and runs
 * a callback when one is pressed. A registration is stored in grabs_ once the server has accepted
 * it; handle() then matches key presses against that map and posts the callback to the main loop.
 * Since the lock modifiers are part of what the server matches, one hot key is grabbed in several
 * variants, which depend on numLock_. Grabbing and ungrabbing must therefore see the same numLock_
 * value.
 */
#include "platform/x11/xcb/KeyGrabs.h"

#include <xcb/xcb_keysyms.h>
// The XKB header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cerrno>
#include <vector>

#include "platform/foundation/MainLoop.h"
#include "platform/x11/HotKeyMasks.h"
#include "platform/x11/X11Keys.h"

namespace gp::x11 {

namespace {
constexpr xcb_keysym_t kNumLockSym = 0xff7f;
}  // namespace

KeyGrabs::KeyGrabs(std::shared_ptr<SystemEvents> events) : events_(std::move(events)) {
  xcb_connection_t* c = events_->x().c();
  // Held keys repeat as presses only, so one press is told from the next;
  // the keyboard's repeat timing tells a repeat from a press whose key's
  // release was lost.
  if (xcb_get_extension_data(c, &xcb_xkb_id) && xcb_get_extension_data(c, &xcb_xkb_id)->present) {
    // XKB expects this request before others on a connection. The reply is awaited and dropped, as
    // a failure only leaves repeat detection without the help of the requests below.
    free(xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr));
    free(xcb_xkb_per_client_flags_reply(
        c,
        xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr));
    Reply<xcb_xkb_get_controls_reply_t> controls(
        xcb_xkb_get_controls_reply(c, xcb_xkb_get_controls(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (controls) presses_.setRepeatTiming(controls->repeatDelay, controls->repeatInterval);
  }
  readNumLock();
  listener_ = events_->addListener([this](const xcb_generic_event_t& e) { handle(e); });
}

KeyGrabs::~KeyGrabs() {
  // Presses already posted to the loop are cancelled first, so none reaches a destroyed object.
  weak_.invalidateWeakPtrs();
  for (const auto& [id, g] : grabs_) ungrab(g.key, g.mask);
  events_->x().flush();
}

void KeyGrabs::readNumLock() {
  xcb_connection_t* c = events_->x().c();
  // Stays 0 when no modifier carries Num Lock or the tables cannot be read.
  numLock_ = 0;
  xcb_key_symbols_t* syms = xcb_key_symbols_alloc(c);
  if (!syms) return;
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, kNumLockSym);
  Reply<xcb_get_modifier_mapping_reply_t> map(
      xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  if (codes && map) {
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
    int perModifier = map->keycodes_per_modifier;
    // The table has eight rows, one per modifier, each perModifier keycodes long. A Num Lock
    // keycode found in row 4 gives the mask 1 << 4, or 0x10.
    for (int m = 0; m < 8 && !numLock_; ++m)
      for (int k = 0; k < perModifier; ++k)
        for (xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code)
          if (keys[m * perModifier + k] == *code) numLock_ = static_cast<uint16_t>(1u << m);
  }
  free(codes);
  xcb_key_symbols_free(syms);
}

// Takes the combination in every lock variant or not at all: one refusal releases those already
// granted. The requests are sent together and checked afterwards, which saves waiting for the
// server between them.
bool KeyGrabs::grab(uint8_t key, uint16_t mask) {
  xcb_connection_t* c = events_->x().c();
  std::vector<uint16_t> variants = lockVariants(mask, numLock_);
  std::vector<xcb_void_cookie_t> cookies;
  for (uint16_t m : variants)
    cookies.push_back(xcb_grab_key_checked(c, 1, events_->x().root(), m, key, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
  bool refused = false;
  std::vector<uint16_t> held;
  for (size_t i = 0; i < cookies.size(); ++i) {
    if (Reply<xcb_generic_error_t> error{xcb_request_check(c, cookies[i])})
      refused = true;
    else
      held.push_back(variants[i]);
  }
  if (refused) {
    for (uint16_t m : held) xcb_ungrab_key(c, key, events_->x().root(), m);
    // A round trip, so the keys are free when the caller hears "taken".
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    events_->x().scheduleDrain();
  }
  events_->x().flush();
  return !refused;
}

// Works out the variants from the current numLock_, so it must run before that value changes. The
// caller flushes.
void KeyGrabs::ungrab(uint8_t key, uint16_t mask) {
  for (uint16_t m : lockVariants(mask, numLock_)) xcb_ungrab_key(events_->x().c(), key, events_->x().root(), m);
}

Expected<HotKeyId> KeyGrabs::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                           std::function<void()> onPress) {
  // Larger codes are turned away before the cast, which would cut 0x10001 down to 1 and grab the
  // wrong key.
  uint32_t xKey = keyCode <= 0xFFFF ? xKeycodeFor(static_cast<uint16_t>(keyCode)) : 0;
  if (xKey == 0 || xKey > 255) return makeError("no key for key code " + std::to_string(keyCode), EINVAL);
  uint16_t mask = xMaskForHotKey(modifiers);
  // Our own duplicates have to be found here, because the server refuses a grab only when another
  // client holds it.
  for (const auto& [id, g] : grabs_)
    if (g.key == xKey && g.mask == mask) return makeError("the combination is taken", EBUSY);
  if (!grab(static_cast<uint8_t>(xKey), mask))
    return makeError("the combination is taken by another application", EBUSY);
  HotKeyId id = nextId_++;
  grabs_.emplace(id, Grab{static_cast<uint8_t>(xKey), mask, std::move(onPress)});
  return id;
}

void KeyGrabs::unregisterHotKey(HotKeyId id) {
  auto it = grabs_.find(id);
  if (it == grabs_.end()) return;
  // Needs the entry's key and mask, so the entry is erased last. An unknown id is ignored above.
  ungrab(it->second.key, it->second.mask);
  events_->x().flush();
  grabs_.erase(it);
}

void KeyGrabs::handle(const xcb_generic_event_t& e) {
  uint8_t type = e.response_type & 0x7F;
  if (type == XCB_MAPPING_NOTIFY) {
    // Num Lock may sit on another modifier now: grab again with it.
    for (const auto& [id, g] : grabs_) ungrab(g.key, g.mask);
    // Falls between the two loops because the old grabs are released with the old Num Lock mask
    // and taken again with the new one.
    readNumLock();
    for (const auto& [id, g] : grabs_) (void)grab(g.key, g.mask);
    return;
  }
  if (type == XCB_KEY_RELEASE) {
    const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(e);
    // Releases are passed on so that the next press of the key is not mistaken for a repeat.
    presses_.release(release.detail, release.time);
    return;
  }
  if (type != XCB_KEY_PRESS) return;
  const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(e);
  events_->x().noteTime(press.time);
  if (!presses_.press(press.detail, press.time)) return;  // the held key repeats
  // With Num Lock on 0x10, Control (0x04) arrives as 0x14 and must still match a hot key stored as
  // 0x04.
  uint16_t state = withoutLocks(press.state, numLock_);
  for (const auto& [id, g] : grabs_) {
    if (g.key != press.detail || g.mask != state) continue;
    HotKeyId fired = id;
    // Posted rather than called here, so a callback does not run while grabs_ is being walked. The
    // id is looked up again because the hot key may be unregistered before the loop gets to it.
    events_->loop().async(weak_.bind([fired](KeyGrabs& grabs) {
      auto it = grabs.grabs_.find(fired);
      if (it != grabs.grabs_.end() && it->second.onPress) it->second.onPress();
    }));
    return;
  }
}

}  // namespace gp::x11
