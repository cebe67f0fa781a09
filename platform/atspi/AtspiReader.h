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

#include "platform/foundation/Expected.h"

typedef struct sd_bus sd_bus;
typedef struct sd_bus_message sd_bus_message;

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
  explicit AtspiReader(sd_bus* bus) : bus_(bus) {}
  // Sends a method call and waits for its reply; `fill` appends the arguments.
  Expected<sd_bus_message*> call(const std::string& dest, const std::string& path, const char* iface,
                                 const char* member, double timeout,
                                 int (*fill)(sd_bus_message*, const void*) = nullptr,
                                 const void* arg = nullptr);

  std::mutex mutex_;  // sd-bus connections serve one thread at a time
  sd_bus* bus_;
  std::map<std::string, pid_t> pids_;
};

}  // namespace gp::atspi
