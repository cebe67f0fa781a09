#pragma once
// The places an install writes to. A test root (GLIMMERPOD_INSTALL_ROOT) moves
// every one of them under a single folder: "<root>/Applications" and
// "<root>/home", the latter standing in for the user's home folder.
#include <string>
#include <string_view>

namespace gp {
class Environment;
}

namespace gp::installer {

struct InstallPaths {
  std::string applications;  // receives Glimmerpod.app
  std::string home;          // where .claude and the editor folders are looked up
  bool isSandboxed = false;  // both places lie under a test root

  std::string claudeDir() const;     // home/.claude
  std::string hooksDir() const;      // home/.claude/hooks
  std::string settings() const;      // home/.claude/settings.json
  std::string stateDir() const;      // home/.claude/glimmerpod, the app's data folder
  std::string installedApp() const;  // applications/Glimmerpod.app
  std::string installedProgram() const;  // the app's program inside it
  // home/.local/share/applications/glimmerpod.desktop
  std::string desktopEntry() const;

  // The places for this run; creates the folders it chooses (failures are left
  // for the steps to report). `systemApplications` is the shared folder used
  // when it is writable, else home/Applications.
  static InstallPaths resolve(const Environment& env,
                              std::string_view systemApplications = "/Applications");
};

// A path as an absolute one without a trailing slash: a leading "~" becomes
// `home`, a relative path is taken from the current folder.
std::string absolutePath(std::string_view path, std::string_view home);

}  // namespace gp::installer
