#pragma once
// One D-Bus message (a call, a reply, an error or a signal) owned by this
// object. Arguments go in and come out as C++ values: `append(a, b, c)` and
// `read(a, b, c)` marshal by each value's type (Marshal.h says which type is
// which D-Bus type), so no call site spells a signature or walks containers
// by hand. Reading stops at the first argument of another type and says so;
// a message is read front to back once.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Expected.h"

typedef struct sd_bus sd_bus;
typedef struct sd_bus_message sd_bus_message;

namespace gp::dbus {

// The D-Bus types whose C++ form is a string.
struct ObjectPath {
  std::string value;
  bool operator==(const ObjectPath&) const = default;
};
struct Signature {
  std::string value;
  bool operator==(const Signature&) const = default;
};

// An error reply's name ("org.freedesktop.DBus.Error.UnknownMethod") and text.
struct BusError {
  std::string name;
  std::string message;
  // "name: message", for the log.
  std::string text() const;
};

template <typename T, typename = void>
struct Marshal;

class Message {
 public:
  Message() = default;
  // Takes over one reference (`adopt`) or adds one.
  static Message adopt(sd_bus_message* m) { return Message(m); }
  static Message ref(sd_bus_message* m);
  // A method call on `bus` with `args` appended; an empty message when a
  // name is not a valid one or an argument does not go in.
  template <typename... A>
  static Message methodCall(sd_bus* bus, const std::string& destination, const std::string& path,
                            const std::string& interface, const std::string& member, const A&... args) {
    Message m = newMethodCall(bus, destination, path, interface, member);
    if (!m.append(args...)) return Message();
    return m;
  }
  ~Message();
  Message(Message&& other) noexcept : m_(std::exchange(other.m_, nullptr)), ok_(other.ok_) {}
  Message& operator=(Message&& other) noexcept;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  explicit operator bool() const { return m_ != nullptr; }
  sd_bus_message* get() const { return m_; }

  // Appends each value in turn; false once one could not be (the message is
  // then unusable).
  template <typename... T>
  bool append(const T&... values) {
    return (ok_ && ... && (ok_ = Marshal<T>::append(*this, values)));
  }
  // Reads the next arguments into `out`; false when the message holds fewer
  // or other types.
  template <typename... T>
  bool read(T&... out) {
    return (... && Marshal<T>::read(*this, out));
  }
  // The next argument as a T; none when it is not one.
  template <typename T>
  std::optional<T> take() {
    T value{};
    if (!read(value)) return std::nullopt;
    return value;
  }

  // For error replies: their name and text; none for any other message.
  std::optional<BusError> error() const;
  bool isError(const char* name = nullptr) const;
  // The header's fields; empty when the message has none.
  std::string sender() const;
  std::string destination() const;
  std::string path() const;
  std::string interface() const;
  std::string member() const;
  std::string signature() const;

  // The building blocks Marshal uses. Basic values are passed by address
  // (a const char* for strings, object paths and signatures).
  bool appendBasic(char type, const void* value);
  bool readBasic(char type, void* out);
  bool appendArray(char type, const void* data, std::size_t bytes);
  bool readArray(char type, const void** data, std::size_t* bytes);
  bool open(char container, const char* contents);
  bool close();
  // Enters the next argument when it is that container; false otherwise,
  // and at the end of an enclosing array.
  bool enter(char container, const char* contents);
  bool exit();
  // The next argument's type and, for a container, its contents' signature;
  // false at the end.
  bool peek(char& type, std::string& contents);
  bool skip(const char* signature);
  // Whether the array being read has no more elements.
  bool atEnd();

 private:
  explicit Message(sd_bus_message* m) : m_(m) {}
  static Message newMethodCall(sd_bus* bus, const std::string& destination, const std::string& path,
                               const std::string& interface, const std::string& member);
  sd_bus_message* m_ = nullptr;
  bool ok_ = true;
};

// Whether a string is a valid object path or bus name.
bool isObjectPath(const std::string& path);
bool isBusName(const std::string& name);

}  // namespace gp::dbus

#include "platform/dbus/Marshal.h"
