#pragma once
// Hot keys as GNOME custom keybindings (media-keys' custom-keybindings): each
// one a keybinding of ours at .../custom-keybindings/glimmerpod-<word>/ whose
// command starts `<program> --hotkey <word>`; the desktop runs it on the key,
// and that later start hands the press to the running copy, which fires the
// action (GlobalHotKeyCenter::fire). Only our own paths are ever added to or
// taken from the list; the user's other keybindings stay as they are, and a
// list we cannot read back exactly is not written. A keybinding left by a
// run that ended without removing it is replaced, not doubled. GNOME does not
// say whether a combination is taken, so none is refused. Each registration
// and each removal reads the list once and writes the keybinding's keys and
// the whole list in one apply() (one dconf write on GNOME, DconfSettings):
// a keybinding and the list never land apart, and the way out, which takes
// every keybinding of ours away at once, costs one read and one write.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/system/HotKeys.h"
#include "platform/wayland/gnome/GSettingsStore.h"

namespace gp {
class SystemLog;
}

namespace gp::wayland {

inline constexpr const char* kMediaKeysSchema = "org.gnome.settings-daemon.plugins.media-keys";
inline constexpr const char* kMediaKeysPath = "/org/gnome/settings-daemon/plugins/media-keys/";
inline constexpr const char* kCustomKeybindingSchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
inline constexpr const char* kCustomKeybindingsKey = "custom-keybindings";
inline constexpr const char* kCustomKeybindingsFolder = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

class GnomeKeybindings final : public HotKeys {
 public:
  // `program`: the absolute path of the app's executable.
  GnomeKeybindings(std::shared_ptr<GSettingsStore> settings, std::string program, SystemLog* log);
  ~GnomeKeybindings() override;
  GnomeKeybindings(const GnomeKeybindings&) = delete;
  GnomeKeybindings& operator=(const GnomeKeybindings&) = delete;

  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override;
  Expected<HotKeyId> registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode, std::uint32_t modifiers,
                                         std::function<void()> onPress) override;
  void unregisterHotKey(HotKeyId id) override;
  void unregisterHotKeys(const std::vector<HotKeyId>& ids) override;

  // The keybinding path of an action word.
  static std::string pathFor(const std::string& word);
  // The command line a keybinding runs, quoted as GLib splits it.
  static std::string commandFor(const std::string& program, const std::string& word);

 private:
  // Takes the keybindings at `paths` off the list and resets their keys.
  Expected<void> remove(const std::vector<std::string>& paths);
  void clear(const std::string& path);

  std::shared_ptr<GSettingsStore> settings_;
  std::string program_;
  SystemLog* log_;
  std::map<HotKeyId, std::string> words_;
  HotKeyId next_ = 1;
};

}  // namespace gp::wayland
