#pragma once
// The data folder as the hook writes it. Per-terminal files are replaced
// whole (a temporary file beside the target, renamed over it) so the app
// never reads half a value; the events log only ever gets whole lines
// appended, each in one write under a lock on the file.
//
// The folder is opened once by prepare() and every file is reached through
// that handle, never following a link: a link planted in a file's place is
// read as missing and replaced when written. A folder that is itself a link
// or belongs to another user is refused.
//
// Files are not flushed to disk before the rename: they are rewritten on
// every hook event and describe only the present moment, and a flush per file
// would multiply the hook's run time on a journaling file system.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp::hook {

class HookFileStore {
 public:
  // `log` receives one line when the folder is refused; by default it goes
  // to standard error.
  explicit HookFileStore(std::string dataDir, std::function<void(const std::string&)> log = {});
  ~HookFileStore();
  HookFileStore(const HookFileStore&) = delete;
  HookFileStore& operator=(const HookFileStore&) = delete;

  const std::string& dir() const { return dir_; }

  // Opens the folder, creating it and its parent owner-only when they are
  // missing, and takes group and other access away from it. False (and
  // nothing may be written) when it is not a folder, is a link, belongs to
  // another user or cannot be opened. Every other call fails until then.
  bool prepare();
  bool ready() const { return fd_ >= 0; }

  // Replaces the file `name`. A new file is readable by its owner only; an
  // existing one keeps its permission bits. A link in the file's place is
  // replaced, never followed; a folder in its place is left alone (false).
  bool write(std::string_view name, std::string_view content) const;
  bool remove(std::string_view name) const;  // true also when it was not there

  // A regular file's content, read without blocking; nullopt when it is
  // missing, a link, not a regular file, or longer than `cap`.
  std::optional<std::string> read(std::string_view name, std::size_t cap = 64 * 1024) const;

  // A regular file's whole lines, in order, handed to `take` a run of lines
  // at a time (each run ends with a line feed), through one buffer of about
  // `chunk` bytes: a long file costs no more memory than that. A last line
  // without its line feed is not handed over; a line longer than `maxLine`
  // is passed over. False when the file cannot be opened or read to its end.
  bool readLines(std::string_view name, const std::function<void(std::string_view)>& take,
                 std::size_t chunk = 1 << 20, std::size_t maxLine = 16 << 20) const;

  // Appends `line` (which ends in a line feed) in a single write, holding a
  // lock on the file so parallel hooks take turns. When the file's last byte
  // is not a line feed (a line cut short by a full disk), one is written
  // first so the new line stays whole. A write cut short is taken back (the
  // file truncated to its size before it) when the lock was held, so a full
  // disk loses the line rather than leaving half of it. A link in the file's
  // place is replaced by a new file.
  bool append(std::string_view name, std::string_view line) const;

  std::vector<std::string> namesWithPrefix(std::string_view prefix) const;

  // An exclusive lock on the folder, for read-modify-write of a file that
  // several hook processes may change at once. Tries `attempts` times a
  // millisecond apart (about two seconds by default), then goes on without it
  // rather than stall the session.
  class Lock {
   public:
    explicit Lock(const HookFileStore& store, int attempts = 2000);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return held_; }

   private:
    int fd_ = -1;
    bool held_ = false;
  };

 private:
  int openAppend(const std::string& name) const;
  void refuse(const std::string& why) const;

  std::string dir_;
  std::function<void(const std::string&)> log_;
  int fd_ = -1;
};

// Takes an exclusive lock on `fd`, trying `attempts` times a millisecond
// apart. False when it could not.
bool lockExclusive(int fd, int attempts);

}  // namespace gp::hook
