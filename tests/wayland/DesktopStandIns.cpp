#include "tests/wayland/DesktopStandIns.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/wayland/gnome/GnomeShellDesktop.h"
#include "platform/wayland/kde/KGlobalAccelHotKeys.h"
#include "platform/wayland/kde/KWinDesktop.h"

namespace gp::wayland::test {

std::vector<std::string> readStrings(sd_bus_message* m) {
  std::vector<std::string> out;
  if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "s") < 0) return out;
  const char* s = nullptr;
  while (sd_bus_message_read_basic(m, SD_BUS_TYPE_STRING, &s) > 0) out.push_back(s);
  sd_bus_message_exit_container(m);
  return out;
}

BusPeer::BusPeer(MainLoop& loop, const std::string& address, const char* name) {
  auto bus = dbus::SessionBus::connect(loop, address);
  if (!bus) return;
  bus_ = std::move(*bus);
  // Only the daemon answers this one, so waiting for it here is safe.
  ok_ = !name || sd_bus_request_name(dbus::rawBus(*bus_), name, 0) >= 0;
}

void BusPeer::offer(const char* path, const char* interface, const sd_bus_vtable* vtable) {
  if (!bus_) return;
  sd_bus_slot* s = nullptr;
  if (sd_bus_add_object_vtable(dbus::rawBus(*bus_), &s, path, interface, vtable, this) < 0) {
    ok_ = false;
    return;
  }
  slots_.push_back(bus_->slot(s));
}

void BusPeer::callString(const std::string& destination, const char* path, const char* interface, const char* member,
                         const std::string& text) {
  sd_bus_call_method_async(
      dbus::rawBus(*bus_), nullptr, destination.c_str(), path, interface, member,
      [](sd_bus_message* reply, void* self, sd_bus_error*) {
        auto* peer = static_cast<BusPeer*>(self);
        const sd_bus_error* e = sd_bus_message_get_error(reply);
        peer->lastError = e && e->name ? e->name : "";
        ++peer->replies;
        return 0;
      },
      this, "s", text.c_str());
  bus_->kick();
}

// ---- KWin ---------------------------------------------------------------------

StandInKWin::StandInKWin(MainLoop& loop, const std::string& address) : BusPeer(loop, address, kKWinService) {
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("loadScript", "ss", "i", onLoad, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("start", "", "", onStart, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("unloadScript", "s", "b", onUnload, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };
  offer("/Scripting", "org.kde.kwin.Scripting", table);
}

int StandInKWin::onLoad(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* k = static_cast<StandInKWin*>(self);
  const char* path = nullptr;
  const char* plugin = nullptr;
  if (sd_bus_message_read(m, "ss", &path, &plugin) < 0) return -EINVAL;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  k->loaded.push_back({path, plugin, text.str()});
  return sd_bus_reply_method_return(m, "i", static_cast<std::int32_t>(k->loaded.size()));
}

int StandInKWin::onStart(sd_bus_message* m, void* self, sd_bus_error*) {
  ++static_cast<StandInKWin*>(self)->starts;
  return sd_bus_reply_method_return(m, "");
}

int StandInKWin::onUnload(sd_bus_message* m, void* self, sd_bus_error*) {
  const char* plugin = nullptr;
  if (sd_bus_message_read(m, "s", &plugin) < 0) return -EINVAL;
  static_cast<StandInKWin*>(self)->unloaded.push_back(plugin);
  return sd_bus_reply_method_return(m, "b", 1);
}

void StandInKWin::report(const std::string& appName, const std::string& json) {
  callString(appName, kReportPath, kReportInterface, "Report", json);
}

void StandInKWin::done(const std::string& appName, const std::string& plugin, bool ok) {
  sd_bus_call_method_async(dbus::rawBus(*bus_), nullptr, appName.c_str(), kReportPath, kReportInterface, "Done", nullptr,
                           nullptr, "sb", plugin.c_str(), ok ? 1 : 0);
  bus_->kick();
}

// ---- KGlobalAccel -------------------------------------------------------------

StandInGlobalAccel::StandInGlobalAccel(MainLoop& loop, const std::string& address)
    : BusPeer(loop, address, kGlobalAccelService) {
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("doRegister", "as", "", onRegister, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("setShortcut", "asaiu", "ai", onSetShortcut, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("unRegister", "as", "b", onUnregister, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };
  offer("/kglobalaccel", "org.kde.KGlobalAccel", table);
}

int StandInGlobalAccel::onRegister(sd_bus_message* m, void* self, sd_bus_error*) {
  auto id = readStrings(m);
  if (id.size() != 4) return -EINVAL;
  static_cast<StandInGlobalAccel*>(self)->registered.push_back(id[0] + "/" + id[1] + "/" + id[3]);
  return sd_bus_reply_method_return(m, "");
}

int StandInGlobalAccel::onSetShortcut(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* g = static_cast<StandInGlobalAccel*>(self);
  auto id = readStrings(m);
  const void* data = nullptr;
  size_t size = 0;
  if (id.size() != 4 || sd_bus_message_read_array(m, SD_BUS_TYPE_INT32, &data, &size) < 0) return -EINVAL;
  std::vector<std::int32_t> keys(size / sizeof(std::int32_t));
  if (size) std::memcpy(keys.data(), data, size);
  // As KGlobalAccel does: a combination another component holds is left out.
  std::vector<std::int32_t> given;
  for (std::int32_t k : keys)
    if (!g->taken.contains(k)) given.push_back(k);
  if (!given.empty()) g->shortcuts[id[1]] = given[0];
  sd_bus_message* reply = nullptr;
  sd_bus_message_new_method_return(m, &reply);
  sd_bus_message_append_array(reply, SD_BUS_TYPE_INT32, given.data(), given.size() * sizeof(std::int32_t));
  const int r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int StandInGlobalAccel::onUnregister(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* g = static_cast<StandInGlobalAccel*>(self);
  auto id = readStrings(m);
  if (id.size() != 4) return -EINVAL;
  g->unregistered.push_back(id[1]);
  g->shortcuts.erase(id[1]);
  return sd_bus_reply_method_return(m, "b", 1);
}

void StandInGlobalAccel::press(const std::string& component, const std::string& action) {
  const std::string path = "/component/" + component;
  sd_bus_emit_signal(dbus::rawBus(*bus_), path.c_str(), "org.kde.kglobalaccel.Component", "globalShortcutPressed", "ssx",
                     component.c_str(), action.c_str(), static_cast<std::int64_t>(1));
  bus_->kick();
}

// ---- GNOME Shell extension ----------------------------------------------------

StandInShellExtension::StandInShellExtension(MainLoop& loop, const std::string& address, std::string doc)
    : BusPeer(loop, address, kShellWindowsService), document(std::move(doc)) {
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("GetWindows", "", "s", onGetWindows, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Activate", "s", "b", onActivate, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("ShowWorkspace", "i", "b", onShowWorkspace, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL("Changed", "s", 0),
      SD_BUS_VTABLE_END,
  };
  offer(kShellWindowsPath, kShellWindowsInterface, table);
}

int StandInShellExtension::onGetWindows(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* extension = static_cast<StandInShellExtension*>(self);
  ++extension->listed;
  return sd_bus_reply_method_return(m, "s", extension->document.c_str());
}

int StandInShellExtension::onActivate(sd_bus_message* m, void* self, sd_bus_error*) {
  const char* id = nullptr;
  if (sd_bus_message_read(m, "s", &id) < 0) return -EINVAL;
  static_cast<StandInShellExtension*>(self)->activated.push_back(id);
  return sd_bus_reply_method_return(m, "b", 1);
}

int StandInShellExtension::onShowWorkspace(sd_bus_message* m, void* self, sd_bus_error*) {
  std::int32_t n = 0;
  if (sd_bus_message_read(m, "i", &n) < 0) return -EINVAL;
  static_cast<StandInShellExtension*>(self)->shown.push_back(n);
  return sd_bus_reply_method_return(m, "b", 1);
}

void StandInShellExtension::changed(const std::string& json) {
  sd_bus_emit_signal(dbus::rawBus(*bus_), kShellWindowsPath, kShellWindowsInterface, "Changed", "s", json.c_str());
  bus_->kick();
}

// ---- GNOME Shell's extension states ------------------------------------------

StandInGnomeShell::StandInGnomeShell(MainLoop& loop, const std::string& address, Info i)
    : BusPeer(loop, address, kGnomeShellService), info(std::move(i)) {
  static const sd_bus_vtable table[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("GetExtensionInfo", "s", "a{sv}", onGetExtensionInfo, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };
  offer(kGnomeShellPath, kGnomeShellExtensionsInterface, table);
}

int StandInGnomeShell::onGetExtensionInfo(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* shell = static_cast<StandInGnomeShell*>(self);
  const char* uuid = nullptr;
  if (sd_bus_message_read(m, "s", &uuid) < 0) return -EINVAL;
  shell->asked.push_back(uuid);
  sd_bus_message* reply = nullptr;
  int r = sd_bus_message_new_method_return(m, &reply);
  if (r < 0) return r;
  sd_bus_message_open_container(reply, 'a', "{sv}");
  sd_bus_message_append(reply, "{sv}", "name", "s", "Glimmerpod windows");
  if (shell->info.state) {
    if (shell->info.stateAsText) {
      sd_bus_message_append(reply, "{sv}", "state", "s", "1");
    } else {
      sd_bus_message_append(reply, "{sv}", "state", "d", *shell->info.state);
    }
  }
  if (shell->info.error) sd_bus_message_append(reply, "{sv}", "error", "s", shell->info.error->c_str());
  sd_bus_message_append(reply, "{sv}", "hasPrefs", "b", 0);
  sd_bus_message_close_container(reply);
  r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

}  // namespace gp::wayland::test
