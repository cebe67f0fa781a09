#include "installer/Payload.h"

#include <unistd.h>

#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

using files::FileInfo;

std::string payloadParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isFolder(const std::string& path) {
  auto info = files::stat(path);
  return info && info->kind == FileInfo::Kind::Directory;
}

std::optional<std::string> ifExists(const std::string& path) {
  if (!files::exists(path)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::string> Payload::hooksDir() const {
  if (!app) return std::nullopt;
  std::string dir = files::joinPath(*app, "Contents/Resources/hooks");
  if (!isFolder(dir)) return std::nullopt;
  return dir;
}

std::optional<std::string> Payload::program() const {
  if (!app) return std::nullopt;
  std::string path = files::joinPath(*app, "Contents/MacOS/glimmerpod");
  auto info = files::stat(path);
  if (!info || info->kind != FileInfo::Kind::Regular) return std::nullopt;
  return path;
}

std::optional<std::string> Payload::iconTheme() const {
  if (!app) return std::nullopt;
  std::string dir = files::joinPath(*app, "Contents/Resources/icons/hicolor");
  if (!isFolder(dir)) return std::nullopt;
  return dir;
}

Payload Payload::fromResources(const std::optional<std::string>& resources) {
  if (!resources || !isFolder(*resources)) return {};
  return {ifExists(files::joinPath(*resources, "Glimmerpod.app")),
          ifExists(files::joinPath(*resources, "vscode-extension")),
          ifExists(files::joinPath(*resources, "gnome-shell-extension"))};
}

std::optional<std::string> Payload::resourcesOf(const std::string& executable) {
  std::string macos = payloadParentOf(executable);
  std::string contents = payloadParentOf(macos);
  if (nameOf(macos) != "MacOS" || nameOf(contents) != "Contents") return std::nullopt;
  std::string resources = files::joinPath(contents, "Resources");
  if (!isFolder(resources)) return std::nullopt;
  return resources;
}

std::optional<std::string> Payload::ownExecutable() {
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace gp::installer
