#pragma once
// One running copy of a program per user: an exclusive lock (flock) on the
// file "lock" in a private folder of ours. The kernel drops the lock when the
// process ends, however it ends, so a crash leaves nothing stale behind; the
// descriptor is not inherited by children.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class InstanceLock {
 public:
  // Makes `folder` private when needed (0700, ours, never through a link,
  // checked from `root` down as files::makePrivateDir does) and tries the
  // lock without waiting. An error when the folder or the file is not
  // usable: a link, another user's, not a regular file.
  static Expected<InstanceLock> tryAcquire(const std::string& folder, const std::string& root = {});

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // True when this process holds the lock, false when another copy does.
  bool acquired() const { return fd_ >= 0; }
  const std::string& folder() const { return folder_; }

 private:
  InstanceLock(std::string folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
  std::string folder_;
  int fd_ = -1;  // held open for the lock's life; -1 when another copy holds it
};

}  // namespace gp
