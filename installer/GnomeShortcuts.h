#pragma once
// The app's GNOME keyboard shortcuts (custom keybindings at
// .../media-keys/custom-keybindings/glimmerpod-<word>/ that run the app with
// `--hotkey`), which the app takes away itself when it quits; one that ended
// without doing so (killed, the session gone) would leave a shortcut that
// runs a program the uninstall removes. remove() takes every one of ours off
// the list, keeping the user's others in their order, and clears the keys of
// each, through the `gsettings` program, which writes wherever the desktop
// keeps its settings. A list it cannot read back exactly is not written.
// Where there is no gsettings or no GNOME media-keys schema, nothing happens.
#include <string>
#include <vector>

namespace gp::installer {

inline constexpr const char* kShortcutFolder = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";
inline constexpr const char* kShortcutPrefix = "glimmerpod-";

class GnomeShortcuts {
 public:
  // `environment`: "NAME=value" entries for gsettings; empty passes ours on.
  explicit GnomeShortcuts(std::vector<std::string> environment = {}) : environment_(std::move(environment)) {}

  // True when a shortcut of ours was there and is gone; a failure goes to `failures`.
  bool remove(std::vector<std::string>& failures) const;

  // Whether a path of the list is one of ours.
  static bool isOurs(const std::string& path);

 private:
  struct Run {
    bool ok = false;
    std::string out;
    std::string err;
  };
  Run gsettings(std::vector<std::string> args) const;

  std::vector<std::string> environment_;
};

}  // namespace gp::installer
