#pragma once
// Watches one directory as an object: its listing changing, or the directory
// itself being renamed or deleted. A directory that is not there (yet) leaves
// the watcher missing; rearm() tries again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class DirectoryWatcher {
 public:
  enum Change : std::uint32_t {
    Write = 1u << 0,   // an entry was added, removed or renamed
    Extend = 1u << 1,  // an entry was added
    Rename = 1u << 2,  // the directory itself was moved
    Delete = 1u << 3,  // the directory itself was deleted (or its file system unmounted)
    Rescan = 1u << 4,  // changes were lost; look again
  };
  enum class State { Watching, Missing };
  // Called once per drain with the changes since the last one combined.
  using Handler = std::function<void(std::uint32_t changes)>;

  virtual ~DirectoryWatcher() = default;

  virtual const std::string& path() const = 0;
  virtual State state() const = 0;
  // Watches the directory again if it is missing: fine when already watching;
  // the error says why it is still missing (ENOENT when it does not exist).
  virtual Expected<void> rearm() = 0;

  // Readable when changes are pending; the run loop calls drain() then.
  virtual int fd() const = 0;
  virtual void drain() = 0;
};

// How the app makes watchers, so a test can hand it fakes.
using DirectoryWatcherFactory =
    std::function<Expected<std::unique_ptr<DirectoryWatcher>>(const std::string& path,
                                                              DirectoryWatcher::Handler handler)>;

}  // namespace gp
