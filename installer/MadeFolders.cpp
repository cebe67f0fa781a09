/*
 * Keeps a record of the folders an install creates, so that the uninstall can clear away those and
 * no others. missingFolders is taken before the install; afterwards noteMadeFolders compares that
 * list with the disk and adds what has appeared to a text ledger, one path a line. On uninstall,
 * the list from madeFolders goes to removeEmptyFolders once the installed pieces are gone, since a
 * folder that still holds something stays.
 */
#include "installer/MadeFolders.h"

#include <unistd.h>

#include <algorithm>
#include <set>

#include "installer/AppPlaces.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"

namespace gp::installer {

namespace {

constexpr std::string_view kLedger = "made-folders";

std::string ledgerOf(const InstallPaths& paths) { return files::joinPath(paths.appDir(), std::string(kLedger)); }

// Looks at the entry itself: a link to a folder is not a real folder, so it is neither noted nor
// removed.
bool isRealFolder(const std::string& path) {
  auto info = files::lstat(path);
  return info && info->kind == files::FileInfo::Kind::Directory;
}

std::vector<std::string> readLedger(const InstallPaths& paths) {
  std::vector<std::string> lines;
  auto text = files::readFile(ledgerOf(paths), 1 << 16);
  // A ledger that cannot be read counts as empty, which is the normal state at a first install.
  if (!text) return lines;
  for (const std::string& line : text::splitLines(*text))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> foldersAnInstallMayMake(const InstallPaths& paths) {
  const std::string localShare = files::joinPath(paths.home, ".local/share");
  std::vector<std::string> folders = {files::joinPath(paths.home, ".local"), localShare, paths.dataHome(),
                                      files::joinPath(paths.home, ".local/bin"),
                                      files::joinPath(paths.dataHome(), "applications"),
                                      files::joinPath(paths.dataHome(), "icons"), paths.iconTheme()};
  // The icon files' folders, each size's before its "apps".
  for (const std::string& file : iconFiles()) {
    // Cuts the path twice: a file "48x48/apps/x.png" gives "48x48/apps" and then "48x48", both
    // below the theme folder.
    const std::string apps = files::joinPath(paths.iconTheme(), file.substr(0, file.rfind('/')));
    folders.push_back(apps.substr(0, apps.rfind('/')));
    folders.push_back(apps);
  }
  folders.push_back(files::joinPath(paths.dataHome(), "gnome-shell"));
  folders.push_back(files::joinPath(paths.dataHome(), "gnome-shell/extensions"));
  folders.push_back(paths.claudeDir());
  folders.push_back(paths.hooksDir());
  for (const char* editor : {".vscode", ".cursor", ".windsurf"})
    folders.push_back(files::joinPath(files::joinPath(paths.home, editor), "extensions"));
  // Each once, in the order first given.
  std::set<std::string> seen;
  // insert(...).second is false for a path already seen. Repeats arise when several icons share a
  // size, or when dataHome() is ~/.local/share itself.
  std::erase_if(folders, [&](const std::string& f) { return !seen.insert(f).second; });
  return folders;
}

std::vector<std::string> missingFolders(const InstallPaths& paths) {
  std::vector<std::string> missing;
  for (const std::string& folder : foldersAnInstallMayMake(paths))
    if (!files::lstat(folder)) missing.push_back(folder);
  return missing;
}

void noteMadeFolders(const InstallPaths& paths, const std::vector<std::string>& missingBefore) {
  if (!isRealFolder(paths.appDir())) return;
  std::vector<std::string> made = readLedger(paths);
  bool added = false;
  for (const std::string& folder : missingBefore) {
    // Skips folders that are still missing, as after a failed step, and those already in the
    // ledger.
    if (!isRealFolder(folder) || std::find(made.begin(), made.end(), folder) != made.end()) continue;
    made.push_back(folder);
    added = true;
  }
  if (!added) return;
  // The ledger is rewritten whole with the old entries first. A second install finds those folders
  // present, so they are not in missingBefore and would otherwise be forgotten.
  std::string text;
  for (const std::string& folder : made) text += folder + "\n";
  (void)files::writeAtomic(ledgerOf(paths), text);
}

std::vector<std::string> madeFolders(const InstallPaths& paths) {
  // Entries are matched by their exact text, so a path noted under a different home or data folder
  // drops out.
  const std::vector<std::string> mayMake = foldersAnInstallMayMake(paths);
  std::vector<std::string> made = readLedger(paths);
  // A ledger someone else wrote names nothing of theirs for removal.
  std::erase_if(made, [&](const std::string& f) { return std::find(mayMake.begin(), mayMake.end(), f) == mayMake.end(); });
  return made;
}

void removeEmptyFolders(std::vector<std::string> made) {
  // Depth is the number of slashes: "/h/.local/share" has 3 and "/h/.local" has 2, so the inner
  // folder goes first and can leave its parent empty in turn.
  auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
  std::stable_sort(made.begin(), made.end(), [&](const auto& a, const auto& b) { return depth(a) > depth(b); });
  // rmdir takes only an empty folder, and never follows a link.
  for (const std::string& folder : made)
    if (isRealFolder(folder)) (void)::rmdir(folder.c_str());
}

}  // namespace gp::installer
