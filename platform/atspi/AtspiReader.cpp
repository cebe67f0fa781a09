/*
 * Asks applications for their objects' properties over one blocking connection to the
 * accessibility bus. Each read takes mutex_, sends its question through call(), which waits up to
 * the time-out, and has readReply() unpack the answer into the expected type; callError() turns
 * the bus's errors into the interface's. The lock is held through the wait, so reads from several
 * threads run one after another and a slow application holds up the others. The time-out bounds
 * the call, not the wait for the lock.
 */
#include "platform/atspi/AtspiReader.h"

#include <cstring>
#include <tuple>

#include "platform/atspi/AtspiProtocol.h"
#include "platform/system/Accessibility.h"

namespace gp::atspi {

namespace {

// `r` is a negative errno, used for the text when the bus gave no message: a time-out of GetState
// without one reads "no answer in time to GetState: " and the system's text for ETIMEDOUT.
Error callError(const dbus::BusError& e, int r, const char* member) {
  std::string text = std::string(member) + ": " + (e.message.empty() ? strerror(-r) : e.message);
  if (r == -ETIMEDOUT || e.name == "org.freedesktop.DBus.Error.Timeout" ||
      e.name == "org.freedesktop.DBus.Error.NoReply")
    return axError(AXError::CannotComplete, "no answer in time to " + text);
  // The object answered but lacks the interface or property, so other attributes of it may still
  // be readable.
  if (e.name == "org.freedesktop.DBus.Error.UnknownInterface" || e.name == "org.freedesktop.DBus.Error.UnknownProperty")
    return axError(AXError::AttributeUnsupported, text);
  // Here the application has left the bus or the object is gone, so the caller's handle is of no
  // more use.
  if (e.name == "org.freedesktop.DBus.Error.ServiceUnknown" || e.name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
      e.name == "org.freedesktop.DBus.Error.UnknownObject" || e.name == "org.freedesktop.DBus.Error.UnknownMethod" ||
      e.name == "org.freedesktop.DBus.Error.Disconnected")
    return axError(AXError::InvalidElement, text);
  return axError(AXError::Failure, text);
}

// "(so)", an object's bus name and path.
using Object = std::tuple<std::string, dbus::ObjectPath>;

ObjectRef refOf(const Object& o) { return ObjectRef{std::get<0>(o), std::get<1>(o).value}; }

}  // namespace

Expected<std::unique_ptr<AtspiReader>> AtspiReader::connect(const std::string& address) {
  auto bus = dbus::BlockingBus::connect(address);
  if (!bus) return makeError("no accessibility bus at " + address + ": " + bus.error().message);
  return std::unique_ptr<AtspiReader>(new AtspiReader(std::move(*bus)));
}

AtspiReader::~AtspiReader() = default;

// Expects mutex_ to be held by the caller and does not take it itself.
template <typename... A>
Expected<dbus::Message> AtspiReader::call(const std::string& dest, const std::string& path, const char* iface,
                                          const char* member, double timeout, const A&... args) {
  // Checked before a message is built: the empty reference that stands for "none" ends here as
  // IllegalArgument, without traffic on the bus.
  if (dest.empty() || path.empty() || !dbus::isObjectPath(path) || !dbus::isBusName(dest))
    return axError(AXError::IllegalArgument, std::string("no object to ask for ") + member);
  dbus::Message m = bus_->newCall(dest, path, iface, member, args...);
  if (!m) return axError(AXError::Failure, std::string("cannot ask for ") + member);
  auto result = bus_->call(m, timeout);
  if (!result.ok()) return callError(result.error, result.code, member);
  return std::move(result.reply);
}

// Takes the result of call() directly and passes its error through, so each read needs one check.
// A reply of another type is a Failure that quotes the signature received; `what` serves the error
// text alone.
template <typename T>
Expected<T> AtspiReader::readReply(Expected<dbus::Message> reply, const char* what) {
  if (!reply) return reply.error();
  T value{};
  if (!reply->read(value))
    return axError(AXError::Failure, std::string("bad reply to ") + what + ": " + reply->signature());
  return value;
}

// Applications are the children of the registry's root object. No lock is taken here because
// children() takes it.
Expected<std::vector<ObjectRef>> AtspiReader::applications(double timeout) {
  ObjectRef root{kRegistryName, kRootPath};
  return children(root, timeout);
}

// An answer is kept for the reader's lifetime under the bus name; a failure is not kept, so the
// next call asks again.
Expected<pid_t> AtspiReader::pidOf(const std::string& bus, double timeout) {
  std::lock_guard lock(mutex_);
  if (auto known = pids_.find(bus); known != pids_.end()) return known->second;
  auto pid = readReply<std::uint32_t>(call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           "GetConnectionUnixProcessID", timeout, bus),
                                      "GetConnectionUnixProcessID");
  if (!pid) return pid.error();
  pids_[bus] = static_cast<pid_t>(*pid);
  return static_cast<pid_t>(*pid);
}

// Keeps the reply's order, on which the window list and the focus search depend. Each child
// carries its own bus name, which can differ from its parent's.
Expected<std::vector<ObjectRef>> AtspiReader::children(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto objects = readReply<std::vector<Object>>(call(o.bus, o.path, kAccessible, "GetChildren", timeout),
                                                "GetChildren");
  if (!objects) return objects.error();
  std::vector<ObjectRef> out;
  out.reserve(objects->size());
  for (const Object& child : *objects) out.push_back(refOf(child));
  return out;
}

Expected<ObjectRef> AtspiReader::parent(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto value = readReply<dbus::InVariant<Object>>(
      call(o.bus, o.path, "org.freedesktop.DBus.Properties", "Get", timeout, kAccessible, "Parent"), "Parent");
  if (!value) return value.error();
  ObjectRef up = refOf(value->value);
  // The top of an application's tree answers the registry, or nothing.
  if (up.path == kNullPath || up.bus != o.bus) return ObjectRef{};
  return up;
}

// `property` has to be a string property of the Accessible interface, such as "Name"; one of
// another type comes back as a bad reply.
Expected<std::string> AtspiReader::text(const ObjectRef& o, const char* property, double timeout) {
  std::lock_guard lock(mutex_);
  auto value = readReply<dbus::InVariant<std::string>>(
      call(o.bus, o.path, "org.freedesktop.DBus.Properties", "Get", timeout, kAccessible, property), property);
  if (!value) return value.error();
  return value->value;
}

Expected<std::string> AtspiReader::roleName(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  return readReply<std::string>(call(o.bus, o.path, kAccessible, "GetRoleName", timeout), "GetRoleName");
}

// The state set comes as 32-bit words, the low one first: {0x1000, 0} has bit 12 set, which is
// Focused, and {0, 1} sets bit 32. Missing words count as zero, so an empty reply means no states
// instead of an error.
Expected<std::uint64_t> AtspiReader::states(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto words = readReply<std::vector<std::uint32_t>>(call(o.bus, o.path, kAccessible, "GetState", timeout),
                                                     "GetState");
  if (!words) return words.error();
  const std::uint64_t low = words->size() > 0 ? (*words)[0] : 0;
  // Widened to 64 bits before the shift below; shifting a 32-bit value by 32 would be undefined.
  const std::uint64_t high = words->size() > 1 ? (*words)[1] : 0;
  return low | (high << 32);
}

// Fetches the whole map at each call, even when the caller wants one key.
Expected<std::map<std::string, std::string>> AtspiReader::attributes(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  return readReply<std::map<std::string, std::string>>(call(o.bus, o.path, kAccessible, "GetAttributes", timeout),
                                                       "GetAttributes");
}

// Gives whole screen pixels; the scale to points is applied by the caller. An object without the
// Component interface is reported as AttributeUnsupported when the application answers
// UnknownInterface.
Expected<Extents> AtspiReader::extents(const ObjectRef& o, double timeout) {
  std::lock_guard lock(mutex_);
  auto box = readReply<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>>(
      call(o.bus, o.path, kComponent, "GetExtents", timeout, kScreenCoordinates), "GetExtents");
  if (!box) return box.error();
  return Extents{std::get<0>(*box), std::get<1>(*box), std::get<2>(*box), std::get<3>(*box)};
}

}  // namespace gp::atspi
