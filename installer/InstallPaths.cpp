#include "installer/InstallPaths.h"

#include <unistd.h>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string currentFolder() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(buffer.find('\0'));
  return buffer;
}

std::string homeFrom(const Environment& env) {
  auto home = env.get("HOME");
  return withoutTrailingSlash(home && !home->empty() ? *home : files::homeDir());
}

}  // namespace

std::string absolutePath(std::string_view path, std::string_view home) {
  std::string result;
  if (path == "~" || path.substr(0, 2) == "~/") {
    result = std::string(home) + std::string(path.substr(1));
  } else if (!path.empty() && path.front() == '/') {
    result = std::string(path);
  } else {
    result = files::joinPath(currentFolder(), path);
  }
  return withoutTrailingSlash(result);
}

std::string InstallPaths::claudeDir() const { return files::joinPath(home, ".claude"); }
std::string InstallPaths::hooksDir() const { return files::joinPath(claudeDir(), "hooks"); }
std::string InstallPaths::settings() const { return files::joinPath(claudeDir(), "settings.json"); }
std::string InstallPaths::stateDir() const { return files::joinPath(claudeDir(), "glimmerpod"); }
std::string InstallPaths::installedApp() const {
  return files::joinPath(applications, "Glimmerpod.app");
}

std::string InstallPaths::installedProgram() const {
  return files::joinPath(installedApp(), "Contents/MacOS/glimmerpod");
}
std::string InstallPaths::desktopEntry() const {
  return files::joinPath(home, ".local/share/applications/glimmerpod.desktop");
}

InstallPaths InstallPaths::resolve(const Environment& env, std::string_view systemApplications) {
  std::string home = homeFrom(env);
  auto root = env.get("GLIMMERPOD_INSTALL_ROOT");
  if (root && !root->empty()) {
    std::string base = absolutePath(*root, home);
    InstallPaths paths{files::joinPath(base, "Applications"), files::joinPath(base, "home"), true};
    (void)files::makeDirs(paths.applications);
    (void)files::makeDirs(paths.home);
    return paths;
  }
  std::string shared(systemApplications);
  if (::access(shared.c_str(), W_OK) == 0) return InstallPaths{withoutTrailingSlash(shared), home, false};
  InstallPaths paths{files::joinPath(home, "Applications"), home, false};
  (void)files::makeDirs(paths.applications);
  return paths;
}

}  // namespace gp::installer
