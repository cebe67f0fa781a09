#pragma once
// What an install puts in place, found in the installer's own prefix (the
// folder above its "bin"), laid out as the build tree and `cmake --install`
// lay it out:
//   <prefix>/bin/glimmerpod                       the app's program
//   <prefix>/share/glimmerpod/hooks/              the status hook, its helper, the usage script
//   <prefix>/share/glimmerpod/icons/hicolor/      the app's icon as icon theme files
//   <prefix>/share/glimmerpod/vscode-extension/   the editor extension
//   <prefix>/share/glimmerpod/gnome-shell-extension/{legacy,modules}/  the Shell extension in two forms
#include <optional>
#include <string>

namespace gp::installer {

// The payload folder below a prefix.
inline constexpr const char* kPayloadFolder = "share/glimmerpod";

struct Payload {
  std::optional<std::string> prefix;          // the prefix, when it is a folder
  std::optional<std::string> extension;       // the extension folder, when present
  std::optional<std::string> shellExtension;  // the GNOME Shell extension's forms' folder, when present

  std::optional<std::string> program() const;    // prefix/bin/glimmerpod, when a file
  std::optional<std::string> hooksDir() const;   // the payload's hooks, when a folder
  std::optional<std::string> iconTheme() const;  // the payload's icons/hicolor, when a folder

  // The payload under a prefix; nothing when the prefix is absent.
  static Payload fromPrefix(const std::optional<std::string>& prefix);
  // The prefix a program lies in (<prefix>/bin/<program> → <prefix>); none
  // when the program's folder is not called "bin".
  static std::optional<std::string> prefixOf(const std::string& executable);
  // This process's executable, from /proc/self/exe.
  static std::optional<std::string> ownExecutable();
};

}  // namespace gp::installer
