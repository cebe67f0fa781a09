/*
 * Takes one snapshot of the state files' modification times, keyed by the rest of the name after
 * the prefix; later questions are answered from that map without touching the disk.
 */
#include "app/core/discovery/LaunchStateFiles.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/HookFileNames.h"

namespace gp {

LaunchStateFiles LaunchStateFiles::list(const std::string& dataDir, double launchTime) {
  LaunchStateFiles out;
  auto names = files::listDir(dataDir);
  if (!names) return out;
  const std::string_view prefix = hookfiles::kState;
  for (const std::string& name : *names) {
    // A bare prefix would give an empty key.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
    auto info = files::lstat(files::joinPath(dataDir, name));
    if (!info || info->kind != files::FileInfo::Kind::Regular || info->mtime > launchTime) continue;
    out.mtimes_.emplace(name.substr(prefix.size()), info->mtime);
  }
  return out;
}

bool LaunchStateFiles::predatesLaunch(const std::string& tty, double mtime) const {
  auto it = mtimes_.find(tty);
  // Exact equality: a file rewritten with another time no longer matches.
  return it != mtimes_.end() && it->second == mtime;
}

}  // namespace gp
