#pragma once
// File-level change events over a set of directories: the source the app's
// refresh listens to. Events arrive in batches, with no added latency, on the
// thread that calls drain(); the owner of the run loop registers fd() as a
// readable source and calls drain() when it fires.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gp {

struct FileEvent {
  enum Flag : std::uint32_t {
    Created = 1u << 0,
    Modified = 1u << 1,   // contents written
    Removed = 1u << 2,
    Renamed = 1u << 3,    // moved away from or into this path
    Attrib = 1u << 4,     // mode, owner or times changed
    IsDirectory = 1u << 5,
    // The event is about a watched directory itself (removed, renamed or
    // unmounted); it is no longer watched until rearm() finds it again.
    Root = 1u << 6,
    // Events were lost (the queue overflowed): rescan the directory.
    Rescan = 1u << 7,
  };

  std::string path;  // the watched directory joined with the entry's name
  std::uint32_t flags = 0;

  bool has(Flag f) const { return (flags & f) != 0; }
  bool operator==(const FileEvent&) const = default;
};

struct WatchReport {
  std::vector<std::string> watched;  // armed by this call
  std::vector<std::string> missing;  // not there (or not a directory): retry with rearm()
};

class FileEvents {
 public:
  // Called once per drain with every event since the last one. Events on one
  // path within a batch are merged into one, their flags combined.
  using Handler = std::function<void(const std::vector<FileEvent>&)>;

  virtual ~FileEvents() = default;

  // Watches the entries of each directory (not their subdirectories' entries)
  // from now on, replacing any earlier set and handler.
  virtual WatchReport watch(const std::vector<std::string>& directories, Handler handler) = 0;
  // Tries the missing directories again, and looks whether each watched
  // path still names the directory its watch is on (device and inode): one
  // deleted while something held it, or replaced, may give no event at all.
  // Such a directory is first reported through the handler as a Root event
  // (Removed), as if its watch had broken, then armed again with the missing
  // ones. Events from before a directory was armed are not reported, so the
  // caller should look at it afresh. Cheap enough for every refresh: one
  // stat per watched directory.
  virtual WatchReport rearm() = 0;
  virtual void stop() = 0;
  virtual std::vector<std::string> missing() const = 0;

  // Readable when events are pending; -1 when there is no descriptor.
  virtual int fd() const = 0;
  // Reads what is pending, without blocking, and calls the handler.
  virtual void drain() = 0;
};

}  // namespace gp
