#pragma once
// Where the one-copy-per-user lock lives, and the folder beside it for the
// app's own runtime files. The lock is a socket name in the abstract
// namespace (InstanceLock), made from the folder's path: nothing on disk, so
// deleting or emptying the folder (or the data folder) cannot undo it while
// the copy runs. Any user may bind such a name, so the folder, private to
// the user, holds a second lock (a locked file and a socket beside it) that
// no one else can take or block. The session's runtime folder
// ($XDG_RUNTIME_DIR/glimmerpod) when there is one, else a folder in the
// user's cache folder; each copy of one user started from the same
// environment finds the same place.
#include <string>

namespace gp {

class Environment;

struct InstancePlace {
  std::string folder;
  // The folder trusted above it (files::makePrivateDir's root): the runtime
  // folder must be a real folder of ours; empty for the cache folder, which
  // may be a link the user made.
  std::string root;

  static InstancePlace forUser(const Environment& environment, const std::string& home);

  // The lock's name: the folder's path, or a digest of it where the path is
  // longer than a name may be.
  std::string lockName() const;
  // Where a later start talks to the running copy (the lock's socket).
  std::string socketAddress() const;
  // The folder's lock file, and the socket beside it where a later start
  // talks to the copy holding that lock.
  std::string lockFile() const;
  std::string socketFile() const;
};

}  // namespace gp
