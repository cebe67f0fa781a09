/*
 * Removes one extended attribute from an item and, for a real folder, from each entry below it.
 */
#include "installer/Quarantine.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/foundation/Files.h"

namespace gp::installer {

void stripQuarantine(const std::string& path) {
  (void)::lremovexattr(path.c_str(), kQuarantineAttribute);
  struct stat st {};
  // lstat does not follow links, so the recursion cannot leave the tree or circle through one.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  auto names = files::listDir(path);
  if (!names) return;
  for (const auto& name : *names) stripQuarantine(files::joinPath(path, name));
}

}  // namespace gp::installer
