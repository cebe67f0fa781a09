#pragma once
// Blocking reads of other applications' objects on the accessibility bus,
// over a connection of its own (never the main loop's). Every read waits at
// most its time-out, so an application that hangs costs its caller that long
// and no more. Safe to call from any thread: one read at a time goes out.
// Errors carry an AXError: CannotComplete for a time-out, InvalidElement for
// an object or application that is gone, AttributeUnsupported for an object
// without the interface.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dbus/BlockingBus.h"
#include "platform/foundation/Expected.h"

namespace gp::atspi {

// An object on the accessibility bus: the application's unique bus name and
// the object's path.
struct ObjectRef {
  std::string bus;
  std::string path;
  bool operator==(const ObjectRef&) const = default;
};

// Component.GetExtents, in screen pixels.
struct Extents {
  int x = 0, y = 0, width = 0, height = 0;
};

class AtspiReader {
 public:
  // Connects to the bus at `address` (as org.a11y.Bus.GetAddress gives it).
  static Expected<std::unique_ptr<AtspiReader>> connect(const std::string& address);
  ~AtspiReader();
  AtspiReader(const AtspiReader&) = delete;
  AtspiReader& operator=(const AtspiReader&) = delete;

  // The applications the registry knows, as their root objects.
  Expected<std::vector<ObjectRef>> applications(double timeout);
  // The process behind a bus name (remembered: unique names are never reused).
  Expected<pid_t> pidOf(const std::string& bus, double timeout);

  Expected<std::vector<ObjectRef>> children(const ObjectRef& o, double timeout);
  // None (an empty path) for the top of the application's tree.
  Expected<ObjectRef> parent(const ObjectRef& o, double timeout);
  // A string property of Accessible ("Name", "Description").
  Expected<std::string> text(const ObjectRef& o, const char* property, double timeout);
  Expected<std::string> roleName(const ObjectRef& o, double timeout);
  Expected<std::uint64_t> states(const ObjectRef& o, double timeout);
  // The object attributes (Chromium puts the DOM "class", "id" and "tag" there).
  Expected<std::map<std::string, std::string>> attributes(const ObjectRef& o, double timeout);
  Expected<Extents> extents(const ObjectRef& o, double timeout);

 private:
  explicit AtspiReader(std::unique_ptr<dbus::BlockingBus> bus) : bus_(std::move(bus)) {}
  // Sends a method call with `args` and waits for its reply.
  template <typename... A>
  Expected<dbus::Message> call(const std::string& dest, const std::string& path, const char* iface,
                               const char* member, double timeout, const A&... args);
  // The one value of a reply to `what`, or why not.
  template <typename T>
  Expected<T> readReply(Expected<dbus::Message> reply, const char* what);

  std::mutex mutex_;  // a connection serves one thread at a time
  std::unique_ptr<dbus::BlockingBus> bus_;
  std::map<std::string, pid_t> pids_;
};

}  // namespace gp::atspi
