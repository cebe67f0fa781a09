#pragma once
// A desktop portal for the tests: owns org.freedesktop.portal.Desktop on the
// private bus and answers the appearance settings' `color-scheme` as a real
// one does (Read, and ReadOne unless it plays an older portal); changing it
// sends SettingChanged.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/MainLoop.h"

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
  // Counts the read; true when it asks for the color scheme, else answers
  // NotFound, as a portal does.
  bool askedForScheme(dbus::MethodCall& call);

  std::unique_ptr<dbus::SessionBus> bus_;
  uint32_t scheme_;
  bool named_ = false;
  std::unique_ptr<dbus::ExportedObject> settings_;
};

}  // namespace gp::x11test
