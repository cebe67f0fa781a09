#pragma once
// One running copy of a program per user: a listening unix socket bound to a
// name in the abstract namespace (no file). Binding a name is exclusive, and
// the kernel frees it when the process ends, however it ends, so a crash
// leaves nothing stale behind; and since nothing of it is on disk, emptying
// or removing a folder cannot undo it while the copy runs. The socket is
// also where a later start talks to the running copy (InstanceListener
// listens on it); it is not inherited by children.
//
// The namespace is shared by every user of the machine, so a name may be
// taken by a program that is no copy of ours: another user's (who may bind
// any name, listening there or not), or one of this user's that does not
// listen. Only a process of this user listening there counts as another
// copy; anything else is told apart at once, never waited on, and described
// for the log (the caller then finds its copy another way: FileLock).
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class InstanceLock {
 public:
  enum class State {
    Acquired,      // this process holds the name and listens there
    AnotherCopy,   // a process of this user listens there
    TakenByOther,  // something else holds the name: takenBy() says what
  };

  // Tries to bind `name` (without the leading zero byte; at most kMaxName
  // bytes) and listen there. An error only when no socket can be made or the
  // name is unusable.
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

  State state() const { return state_; }
  // True when this process holds the lock.
  bool acquired() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  // What holds the name when it is TakenByOther ("a socket of uid 1001 that
  // does not listen"), else empty.
  const std::string& takenBy() const { return takenBy_; }
  // The listening socket while acquired (the lock keeps it), else -1.
  int socket() const { return fd_; }

 private:
  InstanceLock(std::string name, int fd, State state, std::string takenBy = {})
      : name_(std::move(name)), fd_(fd), state_(state), takenBy_(std::move(takenBy)) {}
  std::string name_;
  int fd_ = -1;  // bound and listening for the lock's life; -1 when not acquired
  State state_ = State::TakenByOther;
  std::string takenBy_;
};

// The address of an abstract socket name as the channel's functions take it
// ("@" then the name, as `ss -x` shows it).
std::string abstractSocketAddress(const std::string& name);

}  // namespace gp
