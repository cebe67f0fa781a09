#include "installer/ShellExtension.h"

#include "installer/SafeReplace.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"

namespace gp::installer {

std::string ShellExtension::folder() const {
  return files::joinPath(files::joinPath(home_, ".local/share/gnome-shell/extensions"), kShellExtensionUuid);
}

std::optional<std::string> installedGnomeShell() {
  auto result = gp::run({"gnome-shell", "--version"}, nullptr, 10);
  if (!result || result->exitCode != 0 || result->out.rfind("GNOME Shell", 0) != 0) return std::nullopt;
  std::string line = result->out.substr(0, result->out.find('\n'));
  return line;
}

std::optional<std::string> shellExtensionFor(const std::optional<std::string>& payload,
                                             const std::optional<std::string>& shellVersion) {
  if (!shellVersion) return std::nullopt;
  return payload;
}

bool ShellExtension::runGnomeExtensions(const char* verb) const {
  if (!enable_) return false;
  auto result = gp::run({"gnome-extensions", verb, kShellExtensionUuid}, nullptr, 10);
  return result && result->exitCode == 0;
}

ShellExtensionOutcome ShellExtension::install(const std::optional<std::string>& extension) const {
  if (!extension) return {};
  const std::string target = folder();
  if (auto made = files::makeDirs(files::joinPath(home_, ".local/share/gnome-shell/extensions")); !made) {
    return {false, made.error().message};
  }
  if (auto placed = replaceWithCopy(*extension, target); !placed) return {false, placed.error().message};
  const std::string enableCommand = std::string("gnome-extensions enable ") + kShellExtensionUuid;
  if (runGnomeExtensions("enable")) {
    return {true, lang_.L("GNOME Shell 扩展已启用（Wayland 下重新登录后生效）",
                          "GNOME Shell extension enabled (under Wayland it starts at the next login)")};
  }
  return {true, lang_.L("GNOME Shell 扩展已就位；在 GNOME 中请运行 " + enableCommand + " 并重新登录",
                        "GNOME Shell extension in place; on GNOME run " + enableCommand + " and log in again")};
}

bool ShellExtension::remove(std::vector<std::string>& failures) const {
  const std::string target = folder();
  if (!files::exists(target)) return false;
  (void)runGnomeExtensions("disable");
  auto removed = files::removeTree(target);
  if (!removed) {
    failures.push_back(removed.error().message);
    return false;
  }
  return true;
}

}  // namespace gp::installer
