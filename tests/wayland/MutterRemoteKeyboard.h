#pragma once
// Real key presses into a GNOME Shell: a session of Mutter's remote desktop
// service (org.gnome.Mutter.RemoteDesktop) on a connection of its own, whose
// key events enter the compositor's input as a keyboard's would, so the
// Shell's own shortcut matching sees them. The session ends with the
// connection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/wayland/DesktopStandIns.h"

namespace gp::wayland::test {

class MutterRemoteKeyboard {
 public:
  // Creates and starts a session; none, with `why`, when the Shell refuses.
  static std::unique_ptr<MutterRemoteKeyboard> start(MainLoop& loop, const std::string& address, std::string* why);

  // Presses `keysyms` in order, then lets them go in reverse order.
  bool tap(const std::vector<std::uint32_t>& keysyms);

 private:
  MutterRemoteKeyboard(MainLoop& loop, const std::string& address) : peer_(loop, address) {}
  bool call(const char* member, std::string* why, const char* types = "", std::uint32_t keysym = 0,
            bool pressed = false);

  BusPeer peer_;
  std::string session_;
};

// The keysyms the app's shortcuts are made of.
inline constexpr std::uint32_t kKeysymControl = 0xffe3, kKeysymAlt = 0xffe9, kKeysymSuper = 0xffeb, kKeysymB = 0x62,
                               kKeysymN = 0x6e;

}  // namespace gp::wayland::test
