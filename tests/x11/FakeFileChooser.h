#pragma once
// The desktop portal's file chooser for the tests: owns
// org.freedesktop.portal.Desktop on the private bus, takes OpenFile as a real
// portal does (the request object named from the caller and its
// handle_token) and answers each request with the Response the test planned:
// chosen URIs, a cancel or a failure. An impostor connection can send its own
// Response on the same request first, as any client on the bus could.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/MainLoop.h"

namespace gp::x11test {

class FakeFileChooser {
 public:
  FakeFileChooser(MainLoop& loop, const std::string& address);
  bool ok() const { return named_; }

  // What the next OpenFile is answered with.
  uint32_t code = 0;  // 0 chosen, 1 cancelled, 2 failed
  std::vector<std::string> uris;
  // When set, an impostor answers first with these URIs.
  std::vector<std::string> impostorUris;

  // What the last OpenFile asked for.
  struct Asked {
    std::string parent, title, token, acceptLabel;
    bool directory = false, multiple = false;
    std::vector<std::string> patterns;
  };
  std::vector<Asked> asked;

 private:
  static const sd_bus_vtable* vtable();
  static int onOpenFile(sd_bus_message* m, void* self, sd_bus_error* error);
  void respond(dbus::SessionBus& from, const std::string& path, uint32_t code, const std::vector<std::string>& uris);

  std::unique_ptr<dbus::SessionBus> bus_, impostor_;
  bool named_ = false;
  dbus::Slot object_;
};

}  // namespace gp::x11test
