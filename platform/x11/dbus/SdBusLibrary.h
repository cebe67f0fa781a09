#pragma once
// The sd-bus functions our session bus code calls, found in libsystemd when
// the first bus is opened rather than linked into the program: a program
// that never opens a bus (no display) never maps libsystemd and the
// libraries it pulls in. Every entry is resolved at load, or the library is
// refused as a whole, so a table that exists is complete. The header is used
// for its types only. Private to this floor.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp::dbus {

// Every function resolved by name, "sd_bus_" + the entry. The variadic ones
// come in their va_list forms; SdBusLibrary wraps them.
#define GP_SD_BUS_FUNCTIONS(X)  \
  X(open_user)                  \
  X(set_address)                \
  X(set_bus_client)             \
  X(start)                      \
  X(unref)                      \
  X(flush_close_unref)          \
  X(get_fd)                     \
  X(process)                    \
  X(flush)                      \
  X(is_open)                    \
  X(get_timeout)                \
  X(slot_unref)                 \
  X(add_object_vtable)          \
  X(request_name_async)         \
  X(match_signal_async)         \
  X(call_method_asyncv)         \
  X(emit_signalv)               \
  X(reply_method_returnv)       \
  X(message_get_type)           \
  X(message_is_method_error)    \
  X(message_peek_type)          \
  X(message_enter_container)    \
  X(message_open_container)     \
  X(message_close_container)    \
  X(message_read_basic)         \
  X(message_readv)              \
  X(message_appendv)            \
  X(message_append_array)

class SdBusLibrary {
 public:
  // The system's libsystemd.
  static constexpr const char* kDefaultFile = "libsystemd.so.0";

  // Opens `file` (empty: kDefaultFile) and resolves every entry. Fails with
  // one message naming the library and what it lacks.
  static Expected<std::shared_ptr<const SdBusLibrary>> load(const std::string& file);

#define GP_SD_BUS_ENTRY(name) decltype(&::sd_bus_##name) name = nullptr;
  GP_SD_BUS_FUNCTIONS(GP_SD_BUS_ENTRY)
#undef GP_SD_BUS_ENTRY
  decltype(&::sd_bus_new) bus_new = nullptr;  // sd_bus_new: `new` cannot name a member
  // What SD_BUS_VTABLE_START points at: object vtables built from this
  // library refer to it (see vtableStart).
  const unsigned* object_vtable_format = nullptr;

  // The first entry of an object vtable, as SD_BUS_VTABLE_START(flags) makes
  // it, without the macro's reference to the library's data.
  sd_bus_vtable vtableStart(uint64_t flags) const;

  int message_append(sd_bus_message* m, const char* types, ...) const;
  int message_read(sd_bus_message* m, const char* types, ...) const;
  int call_method_async(sd_bus* bus, sd_bus_slot** slot, const char* destination, const char* path,
                        const char* interface, const char* member, sd_bus_message_handler_t callback,
                        void* userdata, const char* types, ...) const;
  int emit_signal(sd_bus* bus, const char* path, const char* interface, const char* member, const char* types,
                  ...) const;
  int reply_method_return(sd_bus_message* call, const char* types, ...) const;

 private:
  SdBusLibrary() = default;
};

}  // namespace gp::dbus
