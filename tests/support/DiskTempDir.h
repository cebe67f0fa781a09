#pragma once
// A TempDir on a file system that keeps its files on disk, for code that
// refuses file systems held in memory (/tmp is one on many machines): the
// usual place when it qualifies, else a folder in the build tree.
// `unnamedFiles()` says whether the file system there makes unnamed files,
// which some (older overlay mounts) do not.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempDir.h"

namespace gp::test {

inline std::string diskTempBase() {
  const std::string usual = TempDir::defaultBase();
  struct statfs fs {};
  if (::statfs(usual.c_str(), &fs) == 0 && fs.f_type != TMPFS_MAGIC && fs.f_type != RAMFS_MAGIC) return usual;
  const std::string own = std::string(GP_BINARY_DIR) + "/test-tmp";
  ::mkdir(own.c_str(), 0700);
  return own;
}

class DiskTempDir : public TempDir {
 public:
  DiskTempDir() : TempDir(diskTempBase()) {}

  bool unnamedFiles() const {
    int fd = ::open(path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
};

}  // namespace gp::test
