#pragma once
// Stand-ins for the desktops' D-Bus services on a private bus, each on a
// connection of its own: KWin's scripting (which remembers the scripts it is
// asked to load and reports as KWin would), KDE's global shortcuts, and our
// GNOME Shell extension, each an exported object of the typed D-Bus layer.
// A BusPeer with no object of its own is any other program on the bus; its
// raw connection lets a test send what no well-behaved peer would (a signal
// on another's path).
#include <systemd/sd-bus.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/RawBus.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/MainLoop.h"

namespace gp::wayland::test {

// One connection of its own, optionally owning a name.
class BusPeer {
 public:
  BusPeer(MainLoop& loop, const std::string& address, const char* name = nullptr);
  virtual ~BusPeer() = default;
  bool ok() const { return ok_; }
  sd_bus* bus() const { return dbus::rawBus(*bus_); }
  void kick() { bus_->kick(); }
  // Calls `member(s)` on `destination` without waiting; the reply's error
  // name ("" when none) lands in `lastError` once it comes.
  void callString(const std::string& destination, const char* path, const char* interface, const char* member,
                  const std::string& text);
  std::string lastError;
  int replies = 0;

 protected:
  // Puts `interface` on the bus at `path`; the peer is not ok() when it cannot.
  dbus::ExportedObject* offer(const std::string& path, dbus::Interface interface);
  std::unique_ptr<dbus::SessionBus> bus_;
  bool ok_ = false;

 private:
  std::vector<std::unique_ptr<dbus::ExportedObject>> objects_;
};

struct LoadedScript {
  std::string path;
  std::string plugin;
  std::string text;  // read when it was loaded
};

class StandInKWin final : public BusPeer {
 public:
  StandInKWin(MainLoop& loop, const std::string& address);
  std::vector<LoadedScript> loaded;
  std::vector<std::string> unloaded;
  int starts = 0;
  // As the script would: calls the app's report object.
  void report(const std::string& appName, const std::string& json);
  void done(const std::string& appName, const std::string& plugin, bool ok);
};

class StandInGlobalAccel final : public BusPeer {
 public:
  StandInGlobalAccel(MainLoop& loop, const std::string& address);
  std::set<int> taken;  // combinations another component holds
  std::map<std::string, int> shortcuts;  // action → combination
  std::vector<std::string> registered, unregistered;
  void press(const std::string& component, const std::string& action);

 private:
  // Each component's object, made when one of its shortcuts is first pressed.
  std::map<std::string, dbus::ExportedObject*> components_;
};

class StandInShellExtension final : public BusPeer {
 public:
  StandInShellExtension(MainLoop& loop, const std::string& address, std::string document);
  std::string document;
  int listed = 0;  // GetWindows calls
  std::vector<std::string> activated;
  std::vector<int> shown;
  void changed(const std::string& json);

 private:
  dbus::ExportedObject* object_ = nullptr;
};

// GNOME Shell's own org.gnome.Shell.Extensions, as far as GetExtensionInfo:
// it answers for every uuid with `info` (an empty dictionary when it has no
// state), beside keys the reader must pass over.
class StandInGnomeShell final : public BusPeer {
 public:
  struct Info {
    std::optional<double> state;
    std::optional<std::string> error;
    bool stateAsText = false;  // a "state" of the wrong type
  };
  StandInGnomeShell(MainLoop& loop, const std::string& address, Info info);
  Info info;
  std::vector<std::string> asked;
};

}  // namespace gp::wayland::test
