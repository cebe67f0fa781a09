#pragma once
// The editor extension in each VS Code-family editor found under the home
// folder: installed as "<editor>/extensions/glimmerpod.focus-<version>", any
// earlier version of ours removed; nothing else in those folders is touched.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/ILang.h"
#include "installer/StepResult.h"

namespace gp::installer {

struct Editor {
  std::string_view folder;  // under the home folder
  std::string_view name;    // as the user knows it
};

inline constexpr std::array<Editor, 5> kEditors = {{
    {".vscode", "VS Code"},
    {".vscode-oss", "VSCodium"},
    {".cursor", "Cursor"},
    {".windsurf", "Windsurf"},
    {".local/share/code-server", "code-server"},
}};

inline constexpr std::string_view kExtensionPrefix = "glimmerpod.focus-";
inline constexpr std::string_view kFallbackVersion = "0.0.5";

struct ExtensionRemoval {
  bool removedAny = false;
  std::vector<std::string> failures;  // one line each: what stayed and why
};

class EditorExtensions {
 public:
  EditorExtensions(std::string home, const ILang& lang) : home_(std::move(home)), lang_(lang) {}

  // The extensions step. `payload` is the extension folder, absent when the
  // package lacks it.
  StepResult install(const std::optional<std::string>& payload) const;
  // Every "glimmerpod.focus-" entry of every editor, whether or not the editor is there.
  ExtensionRemoval removeAll() const;

  // The "version" text of package.json, when it is a plain version usable as
  // part of a folder name (letters, digits, ".", "+", "-").
  static std::optional<std::string> extensionVersion(const std::string& folder);
  static std::string folderName(const std::string& folder);

 private:
  // Installs into one editor's extensions folder; an error message on failure.
  std::optional<std::string> installInto(const std::string& extensions, const std::string& payload,
                                         const std::string& name) const;

  std::string home_;
  ILang lang_;
};

}  // namespace gp::installer
