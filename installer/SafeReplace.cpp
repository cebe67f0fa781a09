#include "installer/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/foundation/Files.h"

namespace gp::installer {

namespace {

Error systemError(const std::string& what, const std::string& path, int err) {
  return makeError(what + " " + path + ": " + std::strerror(err), err);
}

// "<folder>/.<name>.<tag>-<pid>": same folder (so a rename is atomic), hidden.
std::string besideName(const std::string& to, const char* tag) {
  auto slash = to.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : to.substr(0, slash);
  std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
  return files::joinPath(folder, "." + name + "." + tag + "-" + std::to_string(::getpid()));
}

// Moves `staged` to `to`, where `to` exists. Prefers one atomic exchange; where
// the file system lacks it, moves the old item aside and back on failure.
Expected<void> swapIn(const std::string& staged, const std::string& to) {
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    (void)files::removeTree(staged);  // now holds the old item
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return systemError("cannot replace", to, errno);
  }
  std::string aside = besideName(to, "old");
  (void)files::removeTree(aside);
  if (::rename(to.c_str(), aside.c_str()) != 0) return systemError("cannot replace", to, errno);
  if (::rename(staged.c_str(), to.c_str()) != 0) {
    int err = errno;
    (void)::rename(aside.c_str(), to.c_str());
    return systemError("cannot replace", to, err);
  }
  (void)files::removeTree(aside);
  return {};
}

}  // namespace

Expected<void> replaceWithCopy(const std::string& from, const std::string& to,
                               std::optional<unsigned> mode) {
  std::string staged = besideName(to, "new");
  (void)files::removeTree(staged);  // left over from an interrupted run
  if (auto copied = files::copyTree(from, staged); !copied) return copied.error();
  if (mode && ::chmod(staged.c_str(), *mode) != 0) {
    int err = errno;
    (void)files::removeTree(staged);
    return systemError("cannot set permissions of", to, err);
  }
  struct stat st {};
  Expected<void> placed;
  if (::lstat(to.c_str(), &st) != 0) {
    if (::rename(staged.c_str(), to.c_str()) != 0) placed = systemError("cannot create", to, errno);
  } else {
    placed = swapIn(staged, to);
  }
  if (!placed) (void)files::removeTree(staged);
  return placed;
}

}  // namespace gp::installer
