/*
 * Finds the files to install from the running program's own location. The path from ownExecutable
 * can go to prefixOf, and that prefix to fromPrefix, with an empty optional standing for "not
 * found" throughout. fromPrefix looks up the two extension folders once and stores them, while
 * program, hooksDir and iconTheme check the disk at each call.
 */
#include "installer/Payload.h"

#include <unistd.h>

#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

using files::FileInfo;

// "/a/bin/x" gives "/a/bin", "/x" gives "/", and a bare "x" gives ".".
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

std::optional<std::string> folderIn(const std::optional<std::string>& prefix, const char* relative) {
  if (!prefix) return std::nullopt;
  std::string dir = files::joinPath(files::joinPath(*prefix, kPayloadFolder), relative);
  if (!isFolder(dir)) return std::nullopt;
  return dir;
}

}  // namespace

std::optional<std::string> Payload::hooksDir() const { return folderIn(prefix, "hooks"); }

std::optional<std::string> Payload::iconTheme() const { return folderIn(prefix, "icons/hicolor"); }

std::optional<std::string> Payload::program() const {
  if (!prefix) return std::nullopt;
  std::string path = files::joinPath(*prefix, "bin/glimmerpod");
  auto info = files::stat(path);
  if (!info || info->kind != FileInfo::Kind::Regular) return std::nullopt;
  return path;
}

Payload Payload::fromPrefix(const std::optional<std::string>& prefix) {
  // In an empty Payload the prefix is unset as well, so program, hooksDir and iconTheme also
  // return nothing.
  if (!prefix || !isFolder(*prefix)) return {};
  const std::string share = files::joinPath(*prefix, kPayloadFolder);
  return {prefix, ifExists(files::joinPath(share, "vscode-extension")),
          ifExists(files::joinPath(share, "gnome-shell-extension"))};
}

std::optional<std::string> Payload::prefixOf(const std::string& executable) {
  std::string bin = payloadParentOf(executable);
  // "/opt/g/bin/x" gives "/opt/g"; the relative "bin/x" gives ".".
  if (nameOf(bin) != "bin") return std::nullopt;
  return payloadParentOf(bin);
}

std::optional<std::string> Payload::ownExecutable() {
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a completely filled buffer may hold only part
  // of it and counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace gp::installer
