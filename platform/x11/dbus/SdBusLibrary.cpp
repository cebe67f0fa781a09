/*
 * Fills a table of sd-bus function pointers from a library opened at run time and gives callers
 * variadic functions on top of it. load() must succeed first, as the other methods call through or
 * copy the pointers it resolves. The wrappers pack their arguments into a va_list and pass on the
 * result unchanged.
 */
#include "platform/x11/dbus/SdBusLibrary.h"

#include <cstdarg>
#include <cstring>

#include "platform/foundation/SharedLibrary.h"

namespace gp::dbus {

Expected<std::shared_ptr<const SdBusLibrary>> SdBusLibrary::load(const std::string& file) {
  auto so = SharedLibrary::open(file.empty() ? kDefaultFile : file);
  if (!so) return so.error();
  // Uses new because make_shared cannot reach the private constructor.
  std::shared_ptr<SdBusLibrary> lib(new SdBusLibrary);
// The entry name serves as both member and symbol: open_user fills lib->open_user from
// "sd_bus_open_user".
#define GP_SD_BUS_RESOLVE(entry) so->find(lib->entry, "sd_bus_" #entry);
  GP_SD_BUS_FUNCTIONS(GP_SD_BUS_RESOLVE)
#undef GP_SD_BUS_RESOLVE
  so->find(lib->bus_new, "sd_bus_new");
  so->find(lib->object_vtable_format, "sd_bus_object_vtable_format");
  // Checked once, after all lookups, so no partly filled table is handed out.
  if (auto complete = so->complete(); !complete) return complete.error();
  return std::shared_ptr<const SdBusLibrary>(std::move(lib));
}

sd_bus_vtable SdBusLibrary::vtableStart(uint64_t flags) const {
  sd_bus_vtable start;
  // sd-bus reads the whole entry: the union's unused bytes must be zero.
  std::memset(&start, 0, sizeof start);
  start.type = _SD_BUS_VTABLE_START;
  start.flags = flags;
  // sd-bus steps through the table by this size, so it must be that of the struct this code was
  // compiled with.
  start.x.start.element_size = sizeof(sd_bus_vtable);
  start.x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  start.x.start.vtable_format_reference = object_vtable_format;
  return start;
}

// C++ cannot forward "..." to another variadic function, hence the va_list form. The arguments
// must match types exactly, as the compiler does not check them.
int SdBusLibrary::message_append(sd_bus_message* m, const char* types, ...) const {
  va_list ap;
  va_start(ap, types);
  int r = message_appendv(m, types, ap);
  va_end(ap);
  return r;
}

int SdBusLibrary::message_read(sd_bus_message* m, const char* types, ...) const {
  va_list ap;
  va_start(ap, types);
  int r = message_readv(m, types, ap);
  va_end(ap);
  return r;
}

// A non-negative result means the call was queued; the answer arrives later through callback.
int SdBusLibrary::call_method_async(sd_bus* bus, sd_bus_slot** slot, const char* destination, const char* path,
                                    const char* interface, const char* member, sd_bus_message_handler_t callback,
                                    void* userdata, const char* types, ...) const {
  va_list ap;
  va_start(ap, types);
  int r = call_method_asyncv(bus, slot, destination, path, interface, member, callback, userdata, types, ap);
  va_end(ap);
  return r;
}

int SdBusLibrary::emit_signal(sd_bus* bus, const char* path, const char* interface, const char* member,
                              const char* types, ...) const {
  va_list ap;
  va_start(ap, types);
  int r = emit_signalv(bus, path, interface, member, types, ap);
  va_end(ap);
  return r;
}

// An empty types string sends a reply without a body.
int SdBusLibrary::reply_method_return(sd_bus_message* call, const char* types, ...) const {
  va_list ap;
  va_start(ap, types);
  int r = reply_method_returnv(call, types, ap);
  va_end(ap);
  return r;
}

}  // namespace gp::dbus
