#include "platform/x11/dbus/SdBusLibrary.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstring>

namespace gp::dbus {

Expected<std::shared_ptr<const SdBusLibrary>> SdBusLibrary::load(const std::string& file) {
  const std::string name = file.empty() ? kDefaultFile : file;
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return makeError("cannot load " + name + ": " + (why ? why : "unknown error"));
  }
  std::shared_ptr<SdBusLibrary> lib(new SdBusLibrary);
  const char* missing = nullptr;
  auto find = [&](const char* symbol) -> void* {
    void* found = dlsym(handle, symbol);
    if (!found && !missing) missing = symbol;
    return found;
  };
#define GP_SD_BUS_RESOLVE(entry) \
  lib->entry = reinterpret_cast<decltype(lib->entry)>(find("sd_bus_" #entry));
  GP_SD_BUS_FUNCTIONS(GP_SD_BUS_RESOLVE)
#undef GP_SD_BUS_RESOLVE
  lib->bus_new = reinterpret_cast<decltype(lib->bus_new)>(find("sd_bus_new"));
  lib->object_vtable_format = static_cast<const unsigned*>(find("sd_bus_object_vtable_format"));
  if (missing) {
    dlclose(handle);
    return makeError(name + " lacks " + missing);
  }
  // The library stays loaded for the life of the process: sd-bus keeps
  // per-thread state and destructors of its own that must not outlive it.
  return std::shared_ptr<const SdBusLibrary>(std::move(lib));
}

sd_bus_vtable SdBusLibrary::vtableStart(uint64_t flags) const {
  sd_bus_vtable start;
  // sd-bus reads the whole entry: the union's unused bytes must be zero.
  std::memset(&start, 0, sizeof start);
  start.type = _SD_BUS_VTABLE_START;
  start.flags = flags;
  start.x.start.element_size = sizeof(sd_bus_vtable);
  start.x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  start.x.start.vtable_format_reference = object_vtable_format;
  return start;
}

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

int SdBusLibrary::reply_method_return(sd_bus_message* call, const char* types, ...) const {
  va_list ap;
  va_start(ap, types);
  int r = reply_method_returnv(call, types, ap);
  va_end(ap);
  return r;
}

}  // namespace gp::dbus
