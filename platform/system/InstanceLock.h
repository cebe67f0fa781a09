#pragma once
// One running copy of a program per user: a listening unix socket bound to a
// name in the abstract namespace (no file). Binding a name is exclusive, and
// the kernel frees it when the process ends, however it ends, so a crash
// leaves nothing stale behind; and since nothing of it is on disk, emptying
// or removing a folder cannot undo it while the copy runs. The socket is
// also where a later start talks to the running copy (InstanceListener
// listens on it); it is not inherited by children.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class InstanceLock {
 public:
  // Tries to bind `name` (without the leading zero byte; at most
  // kMaxName bytes) and listen there. Held by another process of the same
  // user: a lock not acquired. Held by another user (who may bind any name):
  // an error, so the caller runs unguarded rather than hand over to them.
  static Expected<InstanceLock> tryAcquire(const std::string& name);
  static constexpr std::size_t kMaxName = 100;
  // Connections waiting to be taken in: a flood of silent peers must not
  // leave a real later start outside.
  static constexpr int kBacklog = 128;

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // True when this process holds the lock, false when another copy does.
  bool acquired() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  // The listening socket while acquired (the lock keeps it), else -1.
  int socket() const { return fd_; }

 private:
  InstanceLock(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
  std::string name_;
  int fd_ = -1;  // bound and listening for the lock's life; -1 when another copy holds it
};

// The address of an abstract socket name as the channel's functions take it
// ("@" then the name, as `ss -x` shows it).
std::string abstractSocketAddress(const std::string& name);

}  // namespace gp
