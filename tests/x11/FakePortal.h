#pragma once
// A desktop portal for the tests: owns org.freedesktop.portal.Desktop on the
// private bus and answers the appearance settings' `color-scheme` as a real
// one does (Read, and ReadOne unless it plays an older portal); changing it
// sends SettingChanged.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

#include "platform/foundation/MainLoop.h"
#include "platform/dbus/SessionBus.h"

namespace gp::x11test {

class FakePortal {
 public:
  FakePortal(MainLoop& loop, const std::string& address, uint32_t colorScheme, bool hasReadOne = true);
  bool ok() const { return named_; }
  void setColorScheme(uint32_t value);
  // Another setting of the same namespace changes (one a reader must ignore).
  void changeOtherSetting();
  int reads = 0;

 private:
  static int onReadOne(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onRead(sd_bus_message* m, void* self, sd_bus_error* error);
  static const sd_bus_vtable* vtable(bool hasReadOne);

  std::unique_ptr<dbus::SessionBus> bus_;
  uint32_t scheme_;
  bool named_ = false;
  dbus::Slot object_;
};

}  // namespace gp::x11test
