#pragma once
// Where the one-copy-per-user lock and socket live. Not in the data folder:
// deleting or replacing that folder (the status hook makes it again) would
// leave the running copy's lock behind in the old folder, and the next start
// would run as a second copy. The session's runtime folder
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
};

}  // namespace gp
