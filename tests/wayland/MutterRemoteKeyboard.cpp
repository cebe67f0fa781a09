/*
 * Asks Mutter over D-Bus for a session, keeps the object path from the reply, and sends Start and
 * then the key events to that path. Whatever follows CreateSession goes through one helper, which
 * turns a bus error into false and, where the caller wants it, into text. The path is empty until
 * start() has run, so keys can go out only on an object that start() returned.
 */
#include "tests/wayland/MutterRemoteKeyboard.h"

namespace gp::wayland::test {
namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

}  // namespace

std::unique_ptr<MutterRemoteKeyboard> MutterRemoteKeyboard::start(MainLoop& loop, const std::string& address,
                                                                  std::string* why) {
  std::unique_ptr<MutterRemoteKeyboard> keyboard(new MutterRemoteKeyboard(loop, address));
  if (!keyboard->peer_.ok()) {
    *why = "cannot reach the bus";
    return nullptr;
  }
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  const char* path = nullptr;
  if (sd_bus_call_method(keyboard->peer_.bus(), kService, "/org/gnome/Mutter/RemoteDesktop", kService,
                         "CreateSession", &error, &reply, "") >= 0 &&
      sd_bus_message_read(reply, "o", &path) > 0 && path) {
    keyboard->session_ = path;
  } else {
    *why = std::string("CreateSession: ") + (error.message ? error.message : "no session path");
  }
  // The path string lies inside the reply, so session_ takes its copy before the reply is
  // released.
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  if (keyboard->session_.empty() || !keyboard->call("Start", why)) return nullptr;
  return keyboard;
}

bool MutterRemoteKeyboard::call(const char* member, std::string* why, const char* types, std::uint32_t keysym,
                                bool pressed) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // The type string tells sd-bus how many arguments to read: "ub" takes an unsigned 32-bit number
  // and an int, the form in which it expects a boolean. An empty string takes none, as for Start.
  const int r = *types ? sd_bus_call_method(peer_.bus(), kService, session_.c_str(), kSessionInterface, member, &error,
                                            nullptr, types, keysym, static_cast<int>(pressed))
                       : sd_bus_call_method(peer_.bus(), kService, session_.c_str(), kSessionInterface, member, &error,
                                            nullptr, "");
  if (r < 0 && why) *why = std::string(member) + ": " + (error.message ? error.message : "failed");
  sd_bus_error_free(&error);
  return r >= 0;
}

bool MutterRemoteKeyboard::tap(const std::vector<std::uint32_t>& keysyms) {
  for (std::uint32_t key : keysyms)
    if (!call("NotifyKeyboardKeysym", nullptr, "ub", key, true)) return false;
  // Control, Alt, N is released as N, Alt, Control, so the modifiers are still held when N goes
  // up.
  for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
    if (!call("NotifyKeyboardKeysym", nullptr, "ub", *it, false)) return false;
  return true;
}

}  // namespace gp::wayland::test
