/*
 * Connects to the compositor and lets the main loop drive the traffic. The constructor asks for
 * the registry, then for a sync, and flushes both; from then on pump runs when the descriptor has
 * something to read, dispatches the events and flushes what the handlers queued. Registry events
 * keep the list of globals current, and bind searches that list. Once an error sets broken_, pump
 * and flush do nothing more.
 */
#include "platform/wayland/WaylandDisplay.h"

#include <wayland-client.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "platform/foundation/MainLoop.h"

namespace gp::wayland {

Expected<std::unique_ptr<WaylandDisplay>> WaylandDisplay::connect(MainLoop& loop, const std::string& socket) {
  wl_display* display = wl_display_connect(socket.empty() ? nullptr : socket.c_str());
  if (!display) {
    const int error = errno;
    return makeError("cannot connect to the Wayland display " + (socket.empty() ? std::string("$WAYLAND_DISPLAY") : socket) +
                         ": " + std::strerror(error),
                     error);
  }
  return std::unique_ptr<WaylandDisplay>(new WaylandDisplay(loop, display));
}

WaylandDisplay::WaylandDisplay(MainLoop& loop, wl_display* display) : loop_(loop), display_(display) {
  // Static because libwayland keeps the pointer to the listener rather than a copy.
  static const wl_registry_listener listener = {&WaylandDisplay::handleGlobal, &WaylandDisplay::handleGlobalRemove};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, this);
  // The globals are all announced before the answer to this sync.
  static const wl_callback_listener done = {[](void* data, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    auto* self = static_cast<WaylandDisplay*>(data);
    // Set before the callback runs, so an onGlobalsKnown call made from inside it is answered at
    // once instead of being stored for an event that will not come again.
    self->globalsKnown_ = true;
    if (auto fn = std::move(self->onGlobalsKnown_)) fn();
  }};
  wl_callback_add_listener(wl_display_sync(display_), &done, this);
  source_ = loop_.addFdSource(wl_display_get_fd(display_), [this] { pump(); });
  flush();
}

WaylandDisplay::~WaylandDisplay() {
  // The loop must stop watching the descriptor before the disconnect closes it.
  source_.invalidate();
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

// There is one slot: a second call before the list is complete replaces the first function.
void WaylandDisplay::onGlobalsKnown(std::function<void()> fn) {
  if (globalsKnown_) {
    fn();
    return;
  }
  onGlobalsKnown_ = std::move(fn);
}

void* WaylandDisplay::bind(const wl_interface* interface, std::uint32_t version) const {
  for (const WaylandGlobal& g : globals_) {
    if (g.interface != interface->name) continue;
    // Binding above the version the compositor announced is a protocol error, hence the smaller of
    // the two. With version 4 asked for and 2 announced, the object is bound at 2.
    return wl_registry_bind(registry_, g.name, interface, std::min(version, g.version));
  }
  return nullptr;
}

void WaylandDisplay::flush() {
  if (broken_) return;
  // EAGAIN leaves the rest queued for the next pump; anything else is fatal.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) broken_ = true;
}

// Reads what the descriptor holds without waiting (the library reads with
// MSG_DONTWAIT) and handles it.
void WaylandDisplay::pump() {
  if (broken_) return;
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  // A successful prepare_read must be followed by a read or a cancel, so nothing may return
  // between the loop above and this call.
  if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0 ||
      wl_display_get_error(display_) != 0) {
    broken_ = true;
    // A closed connection stays readable, so a source left in place would wake the loop again and
    // again.
    source_.invalidate();
    return;
  }
  flush();
}

void WaylandDisplay::handleGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                  std::uint32_t version) {
  static_cast<WaylandDisplay*>(data)->globals_.push_back({name, interface, version});
}

void WaylandDisplay::handleGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  // Only the list entry goes; objects already bound from that global are left to their holders.
  std::erase_if(static_cast<WaylandDisplay*>(data)->globals_, [name](const WaylandGlobal& g) { return g.name == name; });
}

}  // namespace gp::wayland
