#pragma once
// An exclusive lock on a file in a private folder (flock), held for the
// lock's life and let go by the kernel when the process ends, however it
// ends. Nobody but the folder's owner can reach the file, so no one else can
// take or block it; the file itself stays behind and is reused. The second
// way a copy of the app finds the running one, where the abstract name
// (InstanceLock) is taken by something else.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class FileLock {
 public:
  // Opens (or makes, 0600) `path` and tries to lock it. Held by another
  // process: a lock not acquired. An error when the file cannot be opened, is
  // a link or not a plain file of ours.
  static Expected<FileLock> tryAcquire(const std::string& path);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool acquired() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;  // open and locked for the lock's life; -1 when another process holds it
};

}  // namespace gp
