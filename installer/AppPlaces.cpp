/*
 * Puts a link to the program and its icons among the user's own files and takes them away again,
 * along with installs of an older layout. One list of icon paths drives both copying and removal,
 * so the two cannot disagree about what belongs to the app. Steps stop at the first failure and
 * return it, and what was done before that point stays done. A piece that is absent is no failure:
 * the removals then answer false.
 */
#include "installer/AppPlaces.h"

#include <unistd.h>

#include <cerrno>

#include "installer/SafeReplace.h"
#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

using Kind = files::FileInfo::Kind;

std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::optional<std::string> linkTarget(const std::string& path) {
  // readlink adds no terminator and cuts a long target short without an error, so a result that
  // fills the buffer counts as unreadable.
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

// Ours: a link to the program in its place now, or to one an older layout used.
bool isOurLink(const InstallPaths& paths, const std::string& link) {
  // The link's text is compared as written, not resolved, so a link whose program is already gone
  // is still recognised.
  auto target = linkTarget(link);
  if (!target) return false;
  if (*target == paths.installedProgram()) return true;
  for (const std::string& old : paths.oldInstalls())
    if (*target == old + "/Contents/MacOS/glimmerpod") return true;
  return false;
}

}  // namespace

std::vector<std::string> iconFiles() {
  std::vector<std::string> out;
  for (int size : kIconSizes) {
    std::string n = std::to_string(size);
    out.push_back(n + "x" + n + "/apps/glimmerpod.png");
  }
  out.push_back("scalable/apps/glimmerpod.svg");
  return out;
}

Expected<void> linkProgram(const InstallPaths& paths) {
  const std::string link = paths.programLink();
  // The link itself is looked at, not its target. A missing name passes, and so does any symlink,
  // which the rename below replaces.
  if (auto info = files::lstat(link); info && info->kind != Kind::Symlink)
    return makeError(link + " is not a link of ours; left as it is", EEXIST);
  if (auto made = files::makeDirs(parentOf(link)); !made) return made.error();
  // Made beside it and renamed over it: the name never points nowhere.
  const std::string fresh = parentOf(link) + "/.glimmerpod.link-" + std::to_string(::getpid());
  (void)::unlink(fresh.c_str());
  // symlink fails on a name that exists, hence the unlink just before it. The pid keeps two
  // running installers off each other's temporary name.
  if (::symlink(paths.installedProgram().c_str(), fresh.c_str()) != 0)
    return makeError("cannot make the link " + link, errno);
  if (::rename(fresh.c_str(), link.c_str()) != 0) {
    // Saved first, since the unlink may overwrite errno.
    int error = errno;
    (void)::unlink(fresh.c_str());
    return makeError("cannot make the link " + link, error);
  }
  return {};
}

Expected<bool> removeProgramLink(const InstallPaths& paths) {
  const std::string link = paths.programLink();
  auto info = files::lstat(link);
  if (!info || info->kind != Kind::Symlink || !isOurLink(paths, link)) return false;
  if (auto removed = files::remove(link); !removed) return removed.error();
  return true;
}

Expected<int> installIcons(const std::string& themeSource, const InstallPaths& paths) {
  int copied = 0;
  for (const std::string& file : iconFiles()) {
    const std::string from = files::joinPath(themeSource, file);
    auto info = files::lstat(from);
    // A size missing from the source, or present only as a link, is skipped and not counted.
    if (!info || info->kind != Kind::Regular) continue;
    const std::string to = files::joinPath(paths.iconTheme(), file);
    if (auto made = files::makeDirs(parentOf(to)); !made) return made.error();
    if (auto put = replaceWithCopy(from, to, 0644); !put) return put.error();
    ++copied;
  }
  return copied;
}

Expected<bool> removeIcons(const InstallPaths& paths) {
  bool any = false;
  for (const std::string& file : iconFiles()) {
    const std::string path = files::joinPath(paths.iconTheme(), file);
    if (!files::lstat(path)) continue;
    if (auto removed = files::remove(path); !removed) return removed.error();
    any = true;
  }
  return any;
}

Expected<bool> removeOldInstalls(const InstallPaths& paths) {
  bool any = false;
  for (const std::string& old : paths.oldInstalls()) {
    if (!files::lstat(old)) continue;
    if (auto removed = files::removeTree(old); !removed) return removed.error();
    any = true;
  }
  // Earlier versions made this folder even when they installed nothing in it.
  (void)::rmdir(files::joinPath(paths.home, "Applications").c_str());
  // The rmdir result has no part in this answer; rmdir fails on a folder that still holds
  // something, which leaves the user's files alone.
  return any;
}

}  // namespace gp::installer
