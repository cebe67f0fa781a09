#pragma once
// The folders an install made for its pieces (the icon theme's size folders,
// the launcher entries' folder, ~/.local/bin, ~/.claude/hooks, the Shell's
// and the editors' extension folders …), noted in a ledger in the app's
// folder so that the uninstall can take away the ones it leaves empty, and
// never a folder that was there before.
#include <string>
#include <vector>

#include "installer/InstallPaths.h"

namespace gp::installer {

// Every folder an install may make, outermost first.
std::vector<std::string> foldersAnInstallMayMake(const InstallPaths& paths);
// Those of them that are not there now (taken before an install).
std::vector<std::string> missingFolders(const InstallPaths& paths);
// After an install: notes the folders of `missingBefore` that are there now,
// besides those an earlier install noted. Quietly does nothing where the
// app's folder is not there.
void noteMadeFolders(const InstallPaths& paths, const std::vector<std::string>& missingBefore);
// The noted folders (read before the uninstall removes the app's folder);
// only names foldersAnInstallMayMake gives count.
std::vector<std::string> madeFolders(const InstallPaths& paths);
// Removes those of `made` that are empty, deepest first.
void removeEmptyFolders(std::vector<std::string> made);

}  // namespace gp::installer
