/*
 * Works out where an install reads and writes. resolve() turns the environment into four fields,
 * and the member functions build every other place from those by joining names, without touching
 * the disk. Two free helpers convert between typed, absolute and displayed paths.
 */
#include "installer/InstallPaths.h"

#include <unistd.h>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

constexpr std::string_view kOldBundle = "Glimmerpod.app";

// The size check keeps "/" itself; "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string currentFolder() {
  std::string buffer(4096, '\0');
  // getcwd fails when the folder has been deleted or its path does not fit the buffer; relative
  // paths then start from the root.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  // Cuts the buffer at the terminator, or the path would carry thousands of trailing NUL
  // characters.
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// An empty HOME is treated like an unset one.
std::string homeFrom(const Environment& env) {
  auto home = env.get("HOME");
  return withoutTrailingSlash(home && !home->empty() ? *home : files::homeDir());
}

}  // namespace

std::string absolutePath(std::string_view path, std::string_view home) {
  std::string result;
  // Only "~" alone or "~/" is expanded; "~name" is taken as a relative path.
  if (path == "~" || path.substr(0, 2) == "~/") {
    result = std::string(home) + std::string(path.substr(1));
  } else if (!path.empty() && path.front() == '/') {
    result = std::string(path);
  } else {
    result = files::joinPath(currentFolder(), path);
  }
  return withoutTrailingSlash(result);
}

std::string displayPath(std::string_view path, std::string_view home) {
  if (home.empty() || home == "/") return std::string(path);
  if (path == home) return "~";
  // The character after the home part must be a slash: with home "/home/u", "/home/u/x" becomes
  // "~/x" but "/home/u2/x" stays whole.
  if (path.size() > home.size() && path.substr(0, home.size()) == home && path[home.size()] == '/')
    return "~" + std::string(path.substr(home.size()));
  return std::string(path);
}

std::string InstallPaths::claudeDir() const { return files::joinPath(home, ".claude"); }
std::string InstallPaths::hooksDir() const { return files::joinPath(claudeDir(), "hooks"); }
std::string InstallPaths::settings() const { return files::joinPath(claudeDir(), "settings.json"); }
std::string InstallPaths::stateDir() const { return files::joinPath(claudeDir(), "glimmerpod"); }
std::string InstallPaths::dataHome() const {
  return xdgDataHome.empty() ? files::joinPath(home, ".local/share") : xdgDataHome;
}
std::string InstallPaths::appDir() const { return files::joinPath(dataHome(), "glimmerpod"); }
std::string InstallPaths::installedProgram() const { return files::joinPath(appDir(), "glimmerpod"); }
std::string InstallPaths::programLink() const { return files::joinPath(home, ".local/bin/glimmerpod"); }
std::string InstallPaths::desktopEntry() const {
  return files::joinPath(dataHome(), "applications/glimmerpod.desktop");
}
std::string InstallPaths::iconTheme() const { return files::joinPath(dataHome(), "icons/hicolor"); }

std::vector<std::string> InstallPaths::oldInstalls() const {
  std::vector<std::string> out;
  if (!oldApplications.empty()) out.push_back(files::joinPath(oldApplications, kOldBundle));
  std::string inHome = files::joinPath(files::joinPath(home, "Applications"), kOldBundle);
  // When the old place is the home's own Applications folder, both paths are equal and only one is
  // listed.
  if (out.empty() || out.front() != inHome) out.push_back(inHome);
  return out;
}

InstallPaths InstallPaths::resolve(const Environment& env, std::string_view systemApplications) {
  std::string home = homeFrom(env);
  auto root = env.get("GLIMMERPOD_INSTALL_ROOT");
  // A test root returns early, so neither the shared folder nor XDG_DATA_HOME can lead outside it.
  // With root "/tmp/t", home is "/tmp/t/home" and data goes to "/tmp/t/home/.local/share".
  if (root && !root->empty()) {
    std::string base = absolutePath(*root, home);
    InstallPaths paths{files::joinPath(base, "Applications"), files::joinPath(base, "home"), true, {}};
    (void)files::makeDirs(paths.home);
    return paths;
  }
  InstallPaths paths{files::joinPath(home, "Applications"), home, false, {}};
  // The shared folder held the old install only when it could be written.
  std::string shared = withoutTrailingSlash(std::string(systemApplications));
  // Without write access the old place stays the home's Applications folder.
  if (::access(shared.c_str(), W_OK) == 0) paths.oldApplications = shared;
  // XDG base directories: a relative value is invalid and ignored.
  if (auto data = env.get("XDG_DATA_HOME"); data && !data->empty() && data->front() == '/')
    paths.xdgDataHome = withoutTrailingSlash(*data);
  return paths;
}

}  // namespace gp::installer
