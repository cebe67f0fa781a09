#pragma once
// Our GNOME Shell extension (the window service the app uses under GNOME's
// Wayland session). The payload folder "gnome-shell-extension" holds it in two
// forms, "legacy" (GNOME Shell 42-44: a script using `imports`) and "modules"
// (45 and later: an ES module); the one the running Shell loads is copied to
// $XDG_DATA_HOME/gnome-shell/extensions/<uuid>, replacing an earlier copy of
// ours, then enabled with `gnome-extensions enable` where that program
// exists. GNOME Shell loads a new extension only at the next login under
// Wayland, which the step says. Uninstall disables and removes it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/ILang.h"

namespace gp::installer {

inline constexpr const char* kShellExtensionUuid = "glimmerpod-windows@glimmerpod.app";

enum class ShellExtensionForm { Legacy, Modules };

// The payload's subfolder holding a form.
const char* folderOf(ShellExtensionForm form);

struct ShellExtensionFormChoice {
  ShellExtensionForm form = ShellExtensionForm::Legacy;
  std::optional<int> major;  // the Shell's major version, when it could be read
  bool listed = false;       // the chosen form's metadata lists that version
};

// The form a GNOME Shell loads, from what `gnome-shell --version` printed
// ("GNOME Shell 48.7"); nullopt when it could not be asked. The text only
// picks between the two forms: 45 and later (a version newer than we list
// too) take the ES modules, everything else, unreadable text included, the
// legacy form.
ShellExtensionFormChoice chooseShellExtensionForm(std::optional<std::string_view> versionText);

// `gnome-shell --version`'s first line, or nullopt when it cannot be run.
std::optional<std::string> readShellVersion();

struct ShellExtensionOutcome {
  bool ok = true;
  std::string detail;  // one line for the step's report; empty when nothing was done
};

class ShellExtension {
 public:
  // `dataHome`: $XDG_DATA_HOME (else ~/.local/share). `enable`: run
  // gnome-extensions (off in tests, which must not touch the desktop).
  ShellExtension(std::string dataHome, const ILang& lang, bool enable)
      : dataHome_(std::move(dataHome)), lang_(lang), enable_(enable) {}

  // `shellVersion`: what `gnome-shell --version` printed (readShellVersion).
  ShellExtensionOutcome install(const std::optional<std::string>& payload,
                                const std::optional<std::string>& shellVersion) const;
  // True when our extension was there and is gone; a failure goes to `failures`.
  bool remove(std::vector<std::string>& failures) const;

  std::string folder() const;

 private:
  bool runGnomeExtensions(const char* verb) const;
  std::string formNote(const ShellExtensionFormChoice& choice, const std::optional<std::string>& shellVersion) const;

  std::string dataHome_;
  ILang lang_;
  bool enable_;
};

}  // namespace gp::installer
