#pragma once
// The data directory as the hook writes it. Per-terminal files are replaced
// whole (a temporary file beside the target, renamed over it) so the app
// never reads half a value; the events log only ever gets whole lines
// appended, each in one write.
//
// Files are not flushed to disk before the rename: they are rewritten on
// every hook event and describe only the present moment, and a flush per file
// would multiply the hook's run time on a journaling file system.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp::hook {

class HookFileStore {
 public:
  explicit HookFileStore(std::string dataDir);

  const std::string& dir() const { return dir_; }
  std::string pathOf(std::string_view name) const;

  // Creates the directory and its parent, owner-only, when they are missing.
  // False when the directory is not there afterwards.
  bool prepare() const;

  // Replaces the file `name`. A new file is readable by its owner only; an
  // existing one keeps its permission bits. A link in the file's place is
  // replaced, never followed; a folder in its place is left alone (false).
  bool write(std::string_view name, std::string_view content) const;
  bool remove(std::string_view name) const;  // true also when it was not there

  // A regular file's content, read without blocking; nullopt when it is
  // missing, not a regular file, or longer than `cap`.
  std::optional<std::string> read(std::string_view name, std::size_t cap = 64 * 1024) const;

  // Appends `line` (which ends in a line feed) in a single write. When the
  // file's last byte is not a line feed (a line cut short by a full disk),
  // one is written first so the new line stays whole.
  bool append(std::string_view name, std::string_view line) const;

  std::vector<std::string> namesWithPrefix(std::string_view prefix) const;

  // An exclusive lock on the directory, for read-modify-write of a file that
  // several hook processes may change at once. Tries `attempts` times a
  // millisecond apart (about two seconds by default), then goes on without it
  // rather than stall the session.
  class Lock {
   public:
    explicit Lock(const std::string& dir, int attempts = 2000);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return held_; }

   private:
    int fd_ = -1;
    bool held_ = false;
  };

 private:
  std::string dir_;
};

}  // namespace gp::hook
