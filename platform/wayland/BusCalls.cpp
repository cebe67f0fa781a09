/*
 * Sends D-Bus method calls without blocking and hands each reply to a callback. call() keeps a
 * Pending record per sent call in pending_, and sd-bus passes the record's address back to
 * onReply, which removes it and runs the callback. askOwner is one such call, put to the bus
 * itself.
 */
#include "platform/wayland/BusCalls.h"

#include <cstring>

namespace gp::wayland {

Expected<void> BusCalls::call(const std::string& destination, const std::string& path, const std::string& interface,
                              const std::string& member, const Arguments& arguments, Reply done) {
  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus_.bus(), &m, destination.c_str(), path.c_str(), interface.c_str(),
                                         member.c_str());
  if (r < 0) return makeError("cannot call " + member + ": " + std::strerror(-r), -r);
  // A failure to fill in the arguments skips the send but still reaches the unref below, so the
  // message is released either way.
  if (arguments) r = arguments(m);
  auto pending = std::make_unique<Pending>();
  pending->owner = this;
  pending->id = next_++;
  pending->done = std::move(done);
  sd_bus_slot* s = nullptr;
  if (r >= 0) r = sd_bus_call_async(bus_.bus(), &s, m, onReply, pending.get(), 0);
  sd_bus_message_unref(m);
  // The callback is dropped unrun here; the caller learns of the failure from the returned error
  // alone.
  if (r < 0) return makeError("cannot call " + member + ": " + std::strerror(-r), -r);
  pending->slot = bus_.slot(s);
  // The record lives on the heap, so the address given to sd-bus stays good when the pointer moves
  // into the map.
  pending_.emplace(pending->id, std::move(pending));
  bus_.kick();
  return {};
}

int BusCalls::onReply(sd_bus_message* reply, void* data, sd_bus_error*) {
  auto* pending = static_cast<Pending*>(data);
  BusCalls* owner = pending->owner;
  // Moved out first, because erasing the record destroys it and the callback must outlive that.
  Reply done = std::move(pending->done);
  // sd-bus holds the slot while this runs, so it may go now.
  owner->pending_.erase(pending->id);
  if (done) done(reply);
  return 0;
}

Expected<void> BusCalls::askOwner(const std::string& name, Owner done) {
  return call(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
      [&name](sd_bus_message* m) { return sd_bus_message_append(m, "s", name.c_str()); },
      [done = std::move(done)](sd_bus_message* reply) {
        const char* owner = nullptr;
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "s", &owner) < 0 || !owner) {
          done(std::nullopt, errorText(reply));
          return;
        }
        // The text read belongs to the reply message, so it is copied into a string for the
        // callback.
        done(std::string(owner), {});
      });
}

std::string BusCalls::errorText(sd_bus_message* reply) {
  const sd_bus_error* e = sd_bus_message_get_error(reply);
  // Also reached when a reply was no error but could not be read as a string.
  if (!e) return "no error";
  std::string out = e->name ? e->name : "an error";
  if (e->message) out += std::string(": ") + e->message;
  return out;
}

}  // namespace gp::wayland
