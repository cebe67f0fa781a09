#pragma once
// What an install puts in place, found in the installer bundle's resources:
// "Glimmerpod.app" (its program in Contents/MacOS, its hook scripts in
// Contents/Resources/hooks, its icon theme files in Contents/Resources/icons/
// hicolor), the editor extension folder "vscode-extension" and the GNOME
// Shell extension folder "gnome-shell-extension".
#include <optional>
#include <string>

namespace gp::installer {

struct Payload {
  std::optional<std::string> app;        // the app bundle, when present
  std::optional<std::string> extension;  // the extension folder, when present
  std::optional<std::string> shellExtension;  // the GNOME Shell extension folder, when present

  std::optional<std::string> hooksDir() const;  // app/Contents/Resources/hooks, when a folder
  std::optional<std::string> program() const;   // app/Contents/MacOS/glimmerpod, when a file
  std::optional<std::string> iconTheme() const;  // app/Contents/Resources/icons/hicolor, when a folder

  // The payload inside a resources folder; nothing when the folder is absent.
  static Payload fromResources(const std::optional<std::string>& resources);
  // The resources folder of the bundle holding `executable`
  // (<bundle>/Contents/MacOS/<program> → <bundle>/Contents/Resources).
  static std::optional<std::string> resourcesOf(const std::string& executable);
  // This process's executable, from /proc/self/exe.
  static std::optional<std::string> ownExecutable();
};

}  // namespace gp::installer
