#pragma once
// The places an install writes to, the user's own XDG places: the program in
// $XDG_DATA_HOME/glimmerpod (else ~/.local/share/glimmerpod) with a link
// ~/.local/bin/glimmerpod on the PATH, the launcher entry in
// $XDG_DATA_HOME/applications and the icon in $XDG_DATA_HOME/icons/hicolor.
// Earlier versions put a Glimmerpod.app folder in an Applications folder;
// that old place is only looked at (and cleared by the next install or the
// uninstall), never made. A test root (GLIMMERPOD_INSTALL_ROOT) moves every
// place under a single folder: "<root>/home" stands in for the user's home
// folder and "<root>/Applications" for the old place.
#include <string>
#include <string_view>
#include <vector>

namespace gp {
class Environment;
}

namespace gp::installer {

struct InstallPaths {
  std::string oldApplications;  // where earlier versions put Glimmerpod.app
  std::string home;             // where .claude and the editor folders are looked up
  bool isSandboxed = false;     // every place lies under a test root
  std::string xdgDataHome;      // empty: home/.local/share

  std::string claudeDir() const;     // home/.claude
  std::string hooksDir() const;      // home/.claude/hooks
  std::string settings() const;      // home/.claude/settings.json
  std::string stateDir() const;      // home/.claude/glimmerpod, the app's data folder
  std::string dataHome() const;      // xdgDataHome, else home/.local/share
  std::string appDir() const;        // dataHome/glimmerpod
  std::string installedProgram() const;  // appDir/glimmerpod
  std::string programLink() const;   // home/.local/bin/glimmerpod, a link to the program
  std::string desktopEntry() const;  // dataHome/applications/glimmerpod.desktop
  std::string iconTheme() const;     // dataHome/icons/hicolor
  // The Glimmerpod.app folders earlier versions may have left (the old
  // place the paths were resolved with, and home/Applications).
  std::vector<std::string> oldInstalls() const;

  // The places for this run. Creates nothing but a test root's home folder:
  // the install makes what it writes to. `systemApplications` is the shared
  // folder earlier versions used when it was writable.
  static InstallPaths resolve(const Environment& env, std::string_view systemApplications = "/Applications");
};

// A path as an absolute one without a trailing slash: a leading "~" becomes
// `home`, a relative path is taken from the current folder.
std::string absolutePath(std::string_view path, std::string_view home);
// A path as a person reads it: "~/…" below `home`, else as it is.
std::string displayPath(std::string_view path, std::string_view home);

}  // namespace gp::installer
