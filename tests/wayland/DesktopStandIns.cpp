#include "tests/wayland/DesktopStandIns.h"

#include <fstream>
#include <sstream>

#include "platform/dbus/RemoteInterface.h"
#include "platform/wayland/gnome/GnomeShellDesktop.h"
#include "platform/wayland/kde/KGlobalAccelHotKeys.h"
#include "platform/wayland/kde/KWinDesktop.h"

namespace gp::wayland::test {

// When the connection fails, `bus_` stays null and ok() stays false; bus() and kick() dereference
// `bus_`, so check ok() first. Without a name, being connected is enough to be ok().
BusPeer::BusPeer(MainLoop& loop, const std::string& address, const char* name) {
  auto bus = dbus::SessionBus::connect(loop, address);
  if (!bus) return;
  bus_ = std::move(*bus);
  if (name) bus_->requestName(name);
  // Only the daemon answers this one, so waiting for it here is safe; it
  // answers after the request above.
  ok_ = !name || bus_->nameHasOwner(name);
}

// The pointer returned is borrowed: `objects_` owns the object until the peer goes. It stays valid
// when the vector grows, because the vector moves the unique_ptrs and not the objects. One failed
// offer leaves ok() false for good, as no later success sets it back.
dbus::ExportedObject* BusPeer::offer(const std::string& path, dbus::Interface interface) {
  if (!bus_) return nullptr;
  auto object = dbus::ExportedObject::add(*bus_, path, std::move(interface));
  if (!object) {
    ok_ = false;
    return nullptr;
  }
  objects_.push_back(std::move(*object));
  return objects_.back().get();
}

// `lastError` is "" both before an answer and after a successful one, so wait for `replies` to
// grow, which counts errors and successes alike. The callback writes into this peer, which must
// still be alive when it runs.
void BusPeer::callString(const std::string& destination, const char* path, const char* interface, const char* member,
                         const std::string& text) {
  (void)dbus::RemoteInterface(*bus_, destination, path, interface).callForReply(member, [this](dbus::Message& reply) {
    auto e = reply.error();
    lastError = e ? e->name : "";
    ++replies;
  }, text);
}

// ---- KWin ---------------------------------------------------------------------

StandInKWin::StandInKWin(MainLoop& loop, const std::string& address) : BusPeer(loop, address, kKWinService) {
  dbus::Interface scripting("org.kde.kwin.Scripting");
  scripting
      .method("loadScript", "ss", "i",
              [this](dbus::MethodCall& call) {
                std::string path, plugin;
                if (!call.read(path, plugin)) return;
                // The text is copied now, so a test can still read it after the caller deletes the
                // file. A path that cannot be opened is recorded too, with an empty text.
                std::ifstream in(path);
                std::stringstream text;
                text << in.rdbuf();
                loaded.push_back({path, plugin, text.str()});
                // The script's number is the count of loads so far: 1 for the first, 2 for the
                // second. unloadScript leaves `loaded` alone, so a number is not given twice.
                call.reply(static_cast<std::int32_t>(loaded.size()));
              })
      .method("start", "", "", [this](dbus::MethodCall&) { ++starts; })
      .method("unloadScript", "s", "b", [this](dbus::MethodCall& call) {
        std::string plugin;
        if (!call.read(plugin)) return;
        unloaded.push_back(plugin);
        // The answer is true even for a plugin that was never loaded.
        call.reply(true);
      });
  offer("/Scripting", std::move(scripting));
}

// Goes out on the connection that asked for KWin's name, and its answer shows in `replies` and
// `lastError`.
void StandInKWin::report(const std::string& appName, const std::string& json) {
  callString(appName, kReportPath, kReportInterface, "Report", json);
}

// No callback is passed here, so `replies` and `lastError` do not change.
void StandInKWin::done(const std::string& appName, const std::string& plugin, bool ok) {
  (void)dbus::RemoteInterface(*bus_, appName, kReportPath, kReportInterface).send("Done", plugin, ok);
}

// ---- KGlobalAccel -------------------------------------------------------------

StandInGlobalAccel::StandInGlobalAccel(MainLoop& loop, const std::string& address)
    : BusPeer(loop, address, kGlobalAccelService) {
  // An action is (component, action, component's title, action's title).
  using Action = std::vector<std::string>;
  dbus::Interface accel("org.kde.KGlobalAccel");
  accel
      .method("doRegister", "as", "",
              [this](dbus::MethodCall& call) {
                Action id;
                if (!call.read(id)) return;
                // The size is checked before any indexing, here and in the two methods below.
                if (id.size() != 4) return call.fail("org.freedesktop.DBus.Error.InvalidArgs", "not an action");
                // The component's title, id[2], is left out: {"app", "next", "App", "Next"} is
                // recorded as "app/next/Next".
                registered.push_back(id[0] + "/" + id[1] + "/" + id[3]);
              })
      .method("setShortcut", "asaiu", "ai",
              [this](dbus::MethodCall& call) {
                Action id;
                std::vector<std::int32_t> keys;
                // Read only because the signature carries it; the flags change nothing here.
                std::uint32_t flags = 0;
                if (!call.read(id, keys, flags)) return;
                if (id.size() != 4) return call.fail("org.freedesktop.DBus.Error.InvalidArgs", "not an action");
                // As KGlobalAccel does: a combination another component holds is left out.
                std::vector<std::int32_t> given;
                for (std::int32_t k : keys)
                  if (!taken.contains(k)) given.push_back(k);
                // With keys {10, 20} and 10 in `taken`, the reply is {20} and the action maps to
                // 20. If all are taken, the reply is empty and an earlier entry for the action
                // stays as it was. The map is keyed by the action alone, so two components with an
                // action of the same name share one entry.
                if (!given.empty()) shortcuts[id[1]] = given[0];
                call.reply(given);
              })
      .method("unRegister", "as", "b", [this](dbus::MethodCall& call) {
        Action id;
        if (!call.read(id)) return;
        if (id.size() != 4) return call.fail("org.freedesktop.DBus.Error.InvalidArgs", "not an action");
        unregistered.push_back(id[1]);
        shortcuts.erase(id[1]);
        call.reply(true);
      });
  offer("/kglobalaccel", std::move(accel));
}

void StandInGlobalAccel::press(const std::string& component, const std::string& action) {
  // The null placeholder marks the component as seen, so its object is exported once and reused by
  // later presses. If the export failed, the null stays and further presses of that component send
  // nothing.
  auto [it, first] = components_.try_emplace(component, nullptr);
  if (first) {
    dbus::Interface presses("org.kde.kglobalaccel.Component");
    presses.signal("globalShortcutPressed", "ssx");
    it->second = offer("/component/" + component, std::move(presses));
  }
  if (it->second) it->second->emit("globalShortcutPressed", component, action, std::int64_t{1});
}

// ---- GNOME Shell extension ----------------------------------------------------

StandInShellExtension::StandInShellExtension(MainLoop& loop, const std::string& address, std::string doc)
    : BusPeer(loop, address, kShellWindowsService), document(std::move(doc)) {
  dbus::Interface extension(kShellWindowsInterface);
  extension
      .method("GetWindows", "", "s",
              [this](dbus::MethodCall& call) {
                ++listed;
                // `document` is read at each call, so a test may replace it between two listings.
                call.reply(document);
              })
      .method("Activate", "s", "b",
              [this](dbus::MethodCall& call) {
                std::string id;
                if (!call.read(id)) return;
                activated.push_back(id);
                call.reply(true);
              })
      .method("ShowWorkspace", "i", "b",
              [this](dbus::MethodCall& call) {
                std::int32_t n = 0;
                if (!call.read(n)) return;
                shown.push_back(n);
                call.reply(true);
              })
      .signal("Changed", "s");
  object_ = offer(kShellWindowsPath, std::move(extension));
}

// Sends `json` without storing it in `document`: a later GetWindows still answers with the old
// text.
void StandInShellExtension::changed(const std::string& json) {
  if (object_) object_->emit("Changed", json);
}

// ---- GNOME Shell's extension states ------------------------------------------

StandInGnomeShell::StandInGnomeShell(MainLoop& loop, const std::string& address, Info i)
    : BusPeer(loop, address, kGnomeShellService), info(std::move(i)) {
  dbus::Interface extensions(kGnomeShellExtensionsInterface);
  extensions.method("GetExtensionInfo", "s", "a{sv}", [this](dbus::MethodCall& call) {
    std::string uuid;
    if (!call.read(uuid)) return;
    asked.push_back(uuid);
    std::vector<std::pair<std::string, dbus::Variant>> reply = {{"name", dbus::Variant("Glimmerpod windows")}};
    // Without a state the key is absent, while "name" and "hasPrefs" are still sent. `stateAsText`
    // matters only when a state is set, and then sends the string "1" whatever the number is.
    if (info.state) {
      if (info.stateAsText)
        reply.emplace_back("state", dbus::Variant("1"));
      else
        reply.emplace_back("state", dbus::Variant(*info.state));
    }
    if (info.error) reply.emplace_back("error", dbus::Variant(*info.error));
    reply.emplace_back("hasPrefs", dbus::Variant(false));
    call.reply(reply);
  });
  offer(kGnomeShellPath, std::move(extensions));
}

}  // namespace gp::wayland::test
