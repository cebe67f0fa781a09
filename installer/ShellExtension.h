#pragma once
// Our GNOME Shell extension (the window service the app uses under GNOME's
// Wayland session): its folder "gnome-shell-extension" copied whole to
// ~/.local/share/gnome-shell/extensions/<uuid>, replacing an earlier copy of
// ours, then enabled with `gnome-extensions enable` where that program
// exists. GNOME Shell loads a new extension only at the next login under
// Wayland, which the step says. Where no GNOME Shell is installed nothing is
// put in place. Uninstall disables and removes it.
#include <optional>
#include <string>
#include <vector>

#include "installer/ILang.h"

namespace gp::installer {

inline constexpr const char* kShellExtensionUuid = "glimmerpod-windows@glimmerpod.app";

// The GNOME Shell installed here, as `gnome-shell --version` names it
// ("GNOME Shell 44.9"); none when there is none.
std::optional<std::string> installedGnomeShell();
// The payload's extension folder that suits the GNOME Shell found here (its
// version line); none without a GNOME Shell, where the extension would only
// lie unused and "enabling" it would claim what cannot happen.
std::optional<std::string> shellExtensionFor(const std::optional<std::string>& payload,
                                             const std::optional<std::string>& shellVersion);

struct ShellExtensionOutcome {
  bool ok = true;
  std::string detail;  // one line for the step's report; empty when nothing was done
};

class ShellExtension {
 public:
  // `enable`: run gnome-extensions (off in tests, which must not touch the desktop).
  ShellExtension(std::string home, const ILang& lang, bool enable) : home_(std::move(home)), lang_(lang), enable_(enable) {}

  // Installs `extension`, a folder shellExtensionFor chose; nothing for none.
  ShellExtensionOutcome install(const std::optional<std::string>& extension) const;
  // True when our extension was there and is gone; a failure goes to `failures`.
  bool remove(std::vector<std::string>& failures) const;

  std::string folder() const;

 private:
  bool runGnomeExtensions(const char* verb) const;

  std::string home_;
  ILang lang_;
  bool enable_;
};

}  // namespace gp::installer
