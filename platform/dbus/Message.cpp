/*
 * Wraps a reference-counted sd-bus message so that its reference is released with the object and
 * sd-bus return codes become plain bools and strings. Marshalling code appends through
 * appendBasic, appendArray and open/close, and reads through the matching read calls and
 * enter/exit, all sharing the read or write position kept inside the sd-bus message. An empty
 * Message is legal throughout: operations on it fail, and header fields come back as empty
 * strings.
 */
#include "platform/dbus/Message.h"

#include <systemd/sd-bus.h>

namespace gp::dbus {

std::string BusError::text() const { return message.empty() ? name : name + ": " + message; }

Message Message::ref(sd_bus_message* m) { return Message(sd_bus_message_ref(m)); }

Message Message::newMethodCall(sd_bus* bus, const std::string& destination, const std::string& path,
                               const std::string& interface, const std::string& member) {
  // Stays null unless creation succeeds, so a bad path or a refused name ends as an empty Message
  // that callers test with operator bool.
  sd_bus_message* m = nullptr;
  if (!isObjectPath(path) || sd_bus_message_new_method_call(bus, &m, destination.c_str(), path.c_str(),
                                                            interface.c_str(), member.c_str()) < 0)
    return Message();
  return Message(m);
}

// Unreferencing null does nothing, so empty and moved-from objects need no check.
Message::~Message() { sd_bus_message_unref(m_); }

Message& Message::operator=(Message&& other) noexcept {
  // Without this check, a self-move would drop the reference and then keep using the pointer.
  if (this != &other) {
    sd_bus_message_unref(m_);
    m_ = std::exchange(other.m_, nullptr);
    ok_ = other.ok_;
  }
  return *this;
}

std::optional<BusError> Message::error() const {
  if (!m_) return std::nullopt;
  const sd_bus_error* e = sd_bus_message_get_error(m_);
  if (!e || !sd_bus_error_is_set(e)) return std::nullopt;
  // Copies both strings, so the BusError stays usable after the message is released.
  return BusError{e->name ? e->name : "", e->message ? e->message : ""};
}

// A null name matches any error reply.
bool Message::isError(const char* name) const { return m_ && sd_bus_message_is_method_error(m_, name) > 0; }

namespace {
std::string orEmpty(const char* s) { return s ? s : ""; }
}  // namespace

std::string Message::sender() const { return m_ ? orEmpty(sd_bus_message_get_sender(m_)) : ""; }
std::string Message::destination() const { return m_ ? orEmpty(sd_bus_message_get_destination(m_)) : ""; }
std::string Message::path() const { return m_ ? orEmpty(sd_bus_message_get_path(m_)) : ""; }
std::string Message::interface() const { return m_ ? orEmpty(sd_bus_message_get_interface(m_)) : ""; }
std::string Message::member() const { return m_ ? orEmpty(sd_bus_message_get_member(m_)) : ""; }
// The 1 asks for the whole message's signature, not just that of the container being read.
std::string Message::signature() const { return m_ ? orEmpty(sd_bus_message_get_signature(m_, 1)) : ""; }

bool Message::appendBasic(char type, const void* value) {
  return m_ && sd_bus_message_append_basic(m_, type, value) >= 0;
}

bool Message::readBasic(char type, void* out) {
  // Zero: the end of the message or of the array being read.
  return m_ && sd_bus_message_read_basic(m_, type, out) > 0;
}

bool Message::appendArray(char type, const void* data, std::size_t bytes) {
  return m_ && sd_bus_message_append_array(m_, type, data, bytes) >= 0;
}

// The size is in bytes, not elements: three 32-bit integers give 12. The data belongs to the
// message and must not outlive it.
bool Message::readArray(char type, const void** data, std::size_t* bytes) {
  return m_ && sd_bus_message_read_array(m_, type, data, bytes) > 0;
}

bool Message::open(char container, const char* contents) {
  return m_ && sd_bus_message_open_container(m_, container, contents) >= 0;
}

bool Message::close() { return m_ && sd_bus_message_close_container(m_) >= 0; }

bool Message::enter(char container, const char* contents) {
  return m_ && sd_bus_message_enter_container(m_, container, contents) > 0;
}

bool Message::exit() { return m_ && sd_bus_message_exit_container(m_) >= 0; }

bool Message::peek(char& type, std::string& contents) {
  const char* inner = nullptr;
  if (!m_ || sd_bus_message_peek_type(m_, &type, &inner) <= 0) return false;
  // Basic types have no inner signature, so contents becomes empty for them.
  contents = orEmpty(inner);
  return true;
}

bool Message::skip(const char* signature) { return m_ && sd_bus_message_skip(m_, signature) >= 0; }

// The 0 asks about the current container, not the whole message. A negative error code also counts
// as the end, so a loop over elements stops.
bool Message::atEnd() { return !m_ || sd_bus_message_at_end(m_, 0) != 0; }

bool isObjectPath(const std::string& path) { return sd_bus_object_path_is_valid(path.c_str()); }

bool isBusName(const std::string& name) { return sd_bus_service_name_is_valid(name.c_str()); }

}  // namespace gp::dbus
