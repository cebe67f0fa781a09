#pragma once
// dconf's writer service on the session bus (ca.desrt.dconf.Writer at
// /ca/desrt/dconf/Writer/user of "ca.desrt.dconf"): one Change call writes
// a whole changeset at once, or nothing.
#include <cstdint>
#include <vector>

#include "platform/dbus/RemoteInterface.h"
#include "platform/wayland/gnome/DconfChangeset.h"

namespace gp::wayland {

inline constexpr const char* kDconfService = "ca.desrt.dconf";
inline constexpr const char* kDconfWriterPath = "/ca/desrt/dconf/Writer/user";
inline constexpr const char* kDconfWriterInterface = "ca.desrt.dconf.Writer";

class DconfWriter {
 public:
  explicit DconfWriter(dbus::SessionBus& bus) : writer_(bus, kDconfService, kDconfWriterPath, kDconfWriterInterface) {}

  // Writes `changes` and waits at most `timeout` seconds for the service
  // to say it did.
  Expected<void> change(const std::vector<DconfChange>& changes, double timeout) {
    return writer_.wait<void>(timeout, "Change", serialiseChangeset(changes));
  }

 private:
  dbus::RemoteInterface writer_;
};

}  // namespace gp::wayland
