/*
 * Turns an Interface's lists of callbacks into the table sd-bus reads, and routes incoming calls
 * and property reads back to them. The table holds pointers to the Interface's strings, so the
 * Interface must be complete before add() and stay in place afterwards. sd-bus hands each handler
 * the ExportedObject, which looks the member up by name. A MethodCall then keeps track of whether
 * an answer has gone out.
 */
#include "platform/dbus/ExportedObject.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>

#include "platform/dbus/RawBus.h"

namespace gp::dbus {

// Does nothing once the call is answered, so a caller gets one answer at most. The text goes
// through "%s", so a percent sign in it is not taken as a format.
void MethodCall::fail(const std::string& name, const std::string& text) {
  if (answered_) return;
  answered_ = true;
  (void)sd_bus_reply_method_errorf(message_.get(), name.c_str(), "%s", text.c_str());
}

// Gives an empty Message when the call is already answered or sd-bus cannot make the reply.
Message MethodCall::newReply() {
  sd_bus_message* out = nullptr;
  if (answered_ || sd_bus_message_new_method_return(message_.get(), &out) < 0) return Message();
  return Message::adopt(out);
}

// With no bus given, sd-bus sends on the connection the message belongs to.
void MethodCall::sendReply(Message& reply) {
  answered_ = true;
  (void)sd_bus_send(nullptr, reply.get(), nullptr);
}

Interface& Interface::method(std::string name, std::string in, std::string out, Method fn) {
  methods_.push_back({std::move(name), std::move(in), std::move(out), std::move(fn)});
  return *this;
}

Interface& Interface::rawProperty(std::string name, std::string signature, Getter get, Change change) {
  properties_.push_back({std::move(name), std::move(signature), std::move(get), change});
  return *this;
}

Interface& Interface::signal(std::string name, std::string signature) {
  signals_.push_back({std::move(name), std::move(signature)});
  return *this;
}

namespace {

// Every byte of an entry not set is zero, as sd-bus wants.
sd_bus_vtable blankEntry(int type, std::uint64_t flags) {
  sd_bus_vtable e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.flags = flags;
  return e;
}

}  // namespace

struct ExportedObject::Table {
  static int onMethod(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onProperty(sd_bus* bus, const char* path, const char* interface, const char* property,
                        sd_bus_message* reply, void* self, sd_bus_error* error);
  std::vector<sd_bus_vtable> entries;
};

// Builds the table from interface_, not from the parameter, which has been moved from by then. The
// entries borrow c_str() pointers, and moving even a short string can change its address.
ExportedObject::ExportedObject(SessionBus& bus, std::string path, Interface interface)
    : bus_(bus), path_(std::move(path)), interface_(std::move(interface)), table_(std::make_unique<Table>()) {
  static const sd_bus_vtable kStart[] = {SD_BUS_VTABLE_START(0)};
  static const sd_bus_vtable kEnd[] = {SD_BUS_VTABLE_END};
  std::vector<sd_bus_vtable>& table = table_->entries;
  // sd-bus walks the table from a start entry to an end entry, so these two must stay first and
  // last.
  table.push_back(kStart[0]);
  for (const auto& m : interface_.methods_) {
    // Without the unprivileged flag, sd-bus would check the caller's privileges before running the
    // method.
    sd_bus_vtable e = blankEntry(_SD_BUS_VTABLE_METHOD, SD_BUS_VTABLE_UNPRIVILEGED);
    e.x.method.member = m.name.c_str();
    e.x.method.signature = m.in.c_str();
    e.x.method.result = m.out.c_str();
    e.x.method.handler = Table::onMethod;
    table.push_back(e);
  }
  for (const auto& p : interface_.properties_) {
    // The flag tells hosts what to expect: a Const property keeps its value, while an Invalidates
    // one is announced as changed without its new value.
    sd_bus_vtable e = blankEntry(_SD_BUS_VTABLE_PROPERTY, p.change == Change::Const
                                                               ? SD_BUS_VTABLE_PROPERTY_CONST
                                                               : SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION);
    e.x.property.member = p.name.c_str();
    e.x.property.signature = p.signature.c_str();
    e.x.property.get = Table::onProperty;
    table.push_back(e);
  }
  for (const auto& s : interface_.signals_) {
    sd_bus_vtable e = blankEntry(_SD_BUS_VTABLE_SIGNAL, 0);
    e.x.signal.member = s.name.c_str();
    e.x.signal.signature = s.signature.c_str();
    table.push_back(e);
  }
  table.push_back(kEnd[0]);
}

Expected<std::unique_ptr<ExportedObject>> ExportedObject::add(SessionBus& bus, std::string path,
                                                              Interface interface) {
  std::unique_ptr<ExportedObject> object(new ExportedObject(bus, std::move(path), std::move(interface)));
  sd_bus_slot* slot = nullptr;
  // sd-bus keeps the table's address and the object pointer rather than copies, which is why the
  // object is on the heap and the table is no longer changed from here on.
  const int r = sd_bus_add_object_vtable(rawBus(bus), &slot, object->path_.c_str(), object->interface_.name_.c_str(),
                                         object->table_->entries.data(), object.get());
  if (r < 0)
    return makeError("cannot offer " + object->interface_.name_ + " at " + object->path_ + ": " + std::strerror(-r),
                     -r);
  object->slot_ = Slot(slot);
  return object;
}

// Defined here because Table is incomplete in the header. slot_ is declared last and so is
// destroyed first, before the table and the strings it points into.
ExportedObject::~ExportedObject() = default;

Message ExportedObject::newSignal(const std::string& member) {
  sd_bus_message* m = nullptr;
  if (sd_bus_message_new_signal(rawBus(bus_), &m, path_.c_str(), interface_.name_.c_str(), member.c_str()) < 0)
    return Message();
  return Message::adopt(m);
}

// Runs the matching method and makes sure the call is answered. Arguments that did not read give
// InvalidArgs, unless the method has already answered; a method that stayed silent, or has no
// callback, gives an empty reply. Returning 1 tells sd-bus the call was handled, 0 that it was
// not.
int ExportedObject::Table::onMethod(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* object = static_cast<ExportedObject*>(self);
  const char* member = sd_bus_message_get_member(m);
  for (const auto& method : object->interface_.methods_) {
    if (!member || method.name != member) continue;
    MethodCall call(Message::ref(m));
    // Copies: the method may take its object down.
    Interface::Method fn = method.fn;
    // After the callback returns, neither `object` nor `method` may be used, so the error text
    // needs its own copy of the signature.
    const std::string in = method.in;
    if (fn) fn(call);
    if (call.unreadable())
      call.fail("org.freedesktop.DBus.Error.InvalidArgs", "the arguments are not " + in);
    else if (!call.answered())
      call.reply();
    return 1;
  }
  return 0;
}

// Appends the bare value, as sd-bus has already opened the variant around it. A missing or failing
// getter gives -EIO, an unknown name -ENOENT.
int ExportedObject::Table::onProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                               void* self, sd_bus_error*) {
  auto* object = static_cast<ExportedObject*>(self);
  for (const auto& p : object->interface_.properties_) {
    if (p.name != property) continue;
    // Takes a reference of its own, so dropping `out` leaves sd-bus's reply alive.
    Message out = Message::ref(reply);
    return p.get && p.get(out) ? 0 : -EIO;
  }
  return -ENOENT;
}

}  // namespace gp::dbus
