#include "platform/atspi/AtspiReader.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/atspi/AtspiProtocol.h"
#include "platform/system/Accessibility.h"

namespace gp::atspi {

namespace {

struct MessageDeleter {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

Error readError(int r, const char* what) {
  return axError(AXError::Failure, std::string("bad reply to ") + what + ": " + strerror(-r));
}

Error callError(const sd_bus_error& e, int r, const char* member) {
  const std::string name = e.name ? e.name : "";
  std::string text = std::string(member) + ": " + (e.message ? e.message : strerror(-r));
  if (r == -ETIMEDOUT || name == SD_BUS_ERROR_TIMEOUT || name == SD_BUS_ERROR_NO_REPLY)
    return axError(AXError::CannotComplete, "no answer in time to " + text);
  if (name == SD_BUS_ERROR_UNKNOWN_INTERFACE || name == SD_BUS_ERROR_UNKNOWN_PROPERTY)
    return axError(AXError::AttributeUnsupported, text);
  if (name == SD_BUS_ERROR_SERVICE_UNKNOWN || name == SD_BUS_ERROR_NAME_HAS_NO_OWNER ||
      name == SD_BUS_ERROR_UNKNOWN_OBJECT || name == SD_BUS_ERROR_UNKNOWN_METHOD ||
      name == SD_BUS_ERROR_DISCONNECTED)
    return axError(AXError::InvalidElement, text);
  return axError(AXError::Failure, text);
}

std::uint64_t usecOf(double seconds) {
  return seconds <= 0 ? 1 : static_cast<std::uint64_t>(std::ceil(seconds * 1e6));
}

// Reads one "(so)".
int readObject(sd_bus_message* m, ObjectRef& out) {
  const char* bus = nullptr;
  const char* path = nullptr;
  int r = sd_bus_message_read(m, "(so)", &bus, &path);
  if (r > 0) out = ObjectRef{bus ? bus : "", path ? path : ""};
  return r;
}

int fillString(sd_bus_message* m, const void* arg) {
  return sd_bus_message_append(m, "s", static_cast<const char*>(arg));
}

int fillProperty(sd_bus_message* m, const void* arg) {
  return sd_bus_message_append(m, "ss", kAccessible, static_cast<const char*>(arg));
}

int fillScreen(sd_bus_message* m, const void*) { return sd_bus_message_append(m, "u", kScreenCoordinates); }

}  // namespace

Expected<std::unique_ptr<AtspiReader>> AtspiReader::connect(const std::string& address) {
  sd_bus* bus = nullptr;
  int r = sd_bus_new(&bus);
  if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
  if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
  if (r >= 0) r = sd_bus_start(bus);
  if (r < 0) {
    if (bus) sd_bus_unref(bus);
    return makeError("no accessibility bus at " + address + ": " + strerror(-r));
  }
  return std::unique_ptr<AtspiReader>(new AtspiReader(bus));
}

AtspiReader::~AtspiReader() { sd_bus_flush_close_unref(bus_); }

Expected<sd_bus_message*> AtspiReader::call(const std::string& dest, const std::string& path, const char* iface,
                                            const char* member, double timeout,
                                            int (*fill)(sd_bus_message*, const void*), const void* arg) {
  if (dest.empty() || path.empty() || !sd_bus_object_path_is_valid(path.c_str()) ||
      !sd_bus_service_name_is_valid(dest.c_str()))
    return axError(AXError::IllegalArgument, std::string("no object to ask for ") + member);
  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus_, &m, dest.c_str(), path.c_str(), iface, member);
  Message msg(m);
  if (r >= 0 && fill) r = fill(m, arg);
  if (r < 0) return axError(AXError::Failure, std::string("cannot ask for ") + member + ": " + strerror(-r));
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  r = sd_bus_call(bus_, m, usecOf(timeout), &error, &reply);
  if (r < 0) {
    Error e = callError(error, r, member);
    sd_bus_error_free(&error);
    return e;
  }
  return reply;
}

Expected<std::vector<ObjectRef>> AtspiReader::applications(double timeout) {
  ObjectRef root{kRegistryName, kRootPath};
  return children(root, timeout);
}

Expected<pid_t> AtspiReader::pidOf(const std::string& bus, double timeout) {
  std::lock_guard lock(mutex_);
  if (auto known = pids_.find(bus); known != pids_.end()) return known->second;
  auto reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID", timeout, fillString, bus.c_str());
  if (!reply) return reply.error();
  Message m(*reply);
  std::uint32_t pid = 0;
  int r = sd_bus_message_read(m.get(), "u", &pid);
  if (r < 0) return readError(r, "GetConnectionUnixProcessID");
  pids_[bus] = static_cast<pid_t>(pid);
  return static_cast<pid_t>(pid);
}

Expected<std::vector<ObjectRef>> AtspiReader::children(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, kAccessible, "GetChildren", timeout);
  if (!reply) return reply.error();
  Message m(*reply);
  std::vector<ObjectRef> out;
  int r = sd_bus_message_enter_container(m.get(), 'a', "(so)");
  ObjectRef child;
  while (r > 0 && (r = readObject(m.get(), child)) > 0) out.push_back(child);
  if (r < 0) return readError(r, "GetChildren");
  return out;
}

Expected<ObjectRef> AtspiReader::parent(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, "org.freedesktop.DBus.Properties", "Get", timeout, fillProperty, "Parent");
  if (!reply) return reply.error();
  Message m(*reply);
  ObjectRef up;
  int r = sd_bus_message_enter_container(m.get(), 'v', "(so)");
  if (r > 0) r = readObject(m.get(), up);
  if (r < 0) return readError(r, "Parent");
  // The top of an application's tree answers the registry, or nothing.
  if (up.path == kNullPath || up.bus != o.bus) return ObjectRef{};
  return up;
}

Expected<std::string> AtspiReader::text(const ObjectRef& o, const char* property, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, "org.freedesktop.DBus.Properties", "Get", timeout, fillProperty, property);
  if (!reply) return reply.error();
  Message m(*reply);
  const char* s = nullptr;
  int r = sd_bus_message_read(m.get(), "v", "s", &s);
  if (r < 0) return readError(r, property);
  return std::string(s ? s : "");
}

Expected<std::string> AtspiReader::roleName(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, kAccessible, "GetRoleName", timeout);
  if (!reply) return reply.error();
  Message m(*reply);
  const char* s = nullptr;
  int r = sd_bus_message_read(m.get(), "s", &s);
  if (r < 0) return readError(r, "GetRoleName");
  return std::string(s ? s : "");
}

Expected<std::uint64_t> AtspiReader::states(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, kAccessible, "GetState", timeout);
  if (!reply) return reply.error();
  Message m(*reply);
  const void* data = nullptr;
  size_t size = 0;
  int r = sd_bus_message_read_array(m.get(), 'u', &data, &size);
  if (r < 0) return readError(r, "GetState");
  std::uint32_t words[2] = {0, 0};
  std::memcpy(words, data, std::min(size, sizeof words));
  return static_cast<std::uint64_t>(words[0]) | (static_cast<std::uint64_t>(words[1]) << 32);
}

Expected<std::map<std::string, std::string>> AtspiReader::attributes(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, kAccessible, "GetAttributes", timeout);
  if (!reply) return reply.error();
  Message m(*reply);
  std::map<std::string, std::string> out;
  int r = sd_bus_message_enter_container(m.get(), 'a', "{ss}");
  const char* key = nullptr;
  const char* value = nullptr;
  while (r > 0 && (r = sd_bus_message_read(m.get(), "{ss}", &key, &value)) > 0) out[key] = value;
  if (r < 0) return readError(r, "GetAttributes");
  return out;
}

Expected<Extents> AtspiReader::extents(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto reply = call(o.bus, o.path, kComponent, "GetExtents", timeout, fillScreen);
  if (!reply) return reply.error();
  Message m(*reply);
  Extents e;
  int r = sd_bus_message_read(m.get(), "(iiii)", &e.x, &e.y, &e.width, &e.height);
  if (r < 0) return readError(r, "GetExtents");
  return e;
}

}  // namespace gp::atspi
