#pragma once
// Our GNOME Shell extension (the window service the app uses under GNOME's
// Wayland session). The payload folder "gnome-shell-extension" holds it in two
// forms, "legacy" (GNOME Shell 42-44: a script using `imports`) and "modules"
// (45 and later: an ES module); the one the running Shell loads is copied to
// $XDG_DATA_HOME/gnome-shell/extensions/<uuid>, replacing an earlier copy of
// ours, then enabled with `gnome-extensions enable` where that program
// exists; the step then says what the Shell reports of it (enabled, out of
// date, failed, or read only at the next login under Wayland). Where no GNOME
// Shell is installed nothing is put in place. Uninstall disables and removes it.
// The copy's metadata.json names the installed program ("programs"): the
// extension serves that program's processes alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/ILang.h"
#include "platform/foundation/Expected.h"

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

// The GNOME Shell installed here, as `gnome-shell --version` names it
// ("GNOME Shell 48.7"); none when there is none.
std::optional<std::string> installedGnomeShell();

// The one decision, from the GNOME Shell found here (installedGnomeShell's
// line): none without a GNOME Shell, where the extension would only lie
// unused and "enabling" it would claim what cannot happen; else the form that
// Shell loads. The text only picks between the two forms: 45 and later (a
// version newer than we list too) take the ES modules, everything else,
// unreadable text included, the legacy form.
std::optional<ShellExtensionFormChoice> chooseShellExtensionForm(std::optional<std::string_view> shellVersion);

// What the running GNOME Shell says of the extension after the enable, so the
// step never says "enabled" when it is not.
enum class ShellExtensionState {
  Enabled,     // loaded and running
  NotEnabled,  // known but switched off
  OutOfDate,   // its metadata does not list this Shell's version
  Failed,      // the Shell could not load or start it
  Unknown,     // not read by the running Shell (under Wayland: until the next login), or unsaid
};

// The "State:" line of `gnome-extensions info <uuid>` (GNOME 42-45:
// ENABLED, DISABLED …; 46 and later: ACTIVE, INACTIVE …); Unknown when there
// is none, as for an extension the Shell has not read.
ShellExtensionState readShellExtensionState(std::string_view infoOutput);

struct ShellExtensionOutcome {
  bool ok = true;
  std::string detail;  // one line for the step's report; empty when nothing was done
};

class ShellExtension {
 public:
  // `dataHome`: $XDG_DATA_HOME (else ~/.local/share). `program`: the
  // installed program, absolute, which the extension is to serve. `enable`:
  // run gnome-extensions (off in tests, which must not touch the desktop).
  ShellExtension(std::string dataHome, std::string program, const ILang& lang, bool enable)
      : dataHome_(std::move(dataHome)), program_(std::move(program)), lang_(lang), enable_(enable) {}

  // Installs from `payload` (the folder of both forms) the form
  // chooseShellExtensionForm picks for `shellVersion` (installedGnomeShell's
  // line); nothing without a payload or a GNOME Shell.
  ShellExtensionOutcome install(const std::optional<std::string>& payload,
                                const std::optional<std::string>& shellVersion) const;
  // True when our extension was there and is gone; a failure goes to `failures`.
  bool remove(std::vector<std::string>& failures) const;

  std::string folder() const;

 private:
  bool runGnomeExtensions(const char* verb) const;
  // After the enable: the Shell's word, or nullopt when gnome-extensions cannot be asked.
  std::optional<ShellExtensionState> askState() const;
  ShellExtensionOutcome enableAndReport(const std::string& note) const;
  std::string formNote(const ShellExtensionFormChoice& choice, const std::string& shellVersion) const;

  Expected<void> nameTheProgram(const std::string& folder) const;

  std::string dataHome_;
  std::string program_;
  ILang lang_;
  bool enable_;
};

}  // namespace gp::installer
