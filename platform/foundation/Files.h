#pragma once
// File access for the whole program. Files named or written by other programs
// are read bounded (regular files only, opened without blocking, never more
// than a cap); every file we write is replaced whole and atomically.
//
// Errors carry the errno in Error::code and a message naming the path.
// Codes used besides the system's own: EINVAL for "not a regular file" or a
// bad argument, EFBIG for a file larger than the cap, EEXIST when copyTree's
// destination exists.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp::files {

struct FileInfo {
  enum class Kind { Regular, Directory, Symlink, Fifo, Other };
  Kind kind = Kind::Other;
  std::int64_t size = 0;
  double mtime = 0;  // seconds since 1970, with the file system's sub-second part
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  unsigned mode = 0;  // permission bits only (07777); the kind is in `kind`
};

// Whether a read goes through a symbolic link that the path names. Files in a
// folder of our own are read with `refuse`: a link planted there is an error
// (ELOOP), never a way to make us read or show another file.
enum class Links { follow, refuse };

// Whole content of a regular file; an error when it holds more than `cap` bytes.
// A FIFO, device, socket or directory is refused without being read.
Expected<std::string> readFile(const std::string& path, std::size_t cap, Links links = Links::follow);
// The last `maxBytes` bytes (the whole file when it is shorter).
Expected<std::string> readTail(const std::string& path, std::size_t maxBytes,
                               Links links = Links::follow);
// Up to `maxBytes` bytes from `offset`; empty when the offset is at or past the end.
Expected<std::string> readRange(const std::string& path, std::int64_t offset,
                                std::size_t maxBytes, Links links = Links::follow);

Expected<FileInfo> stat(const std::string& path);   // follows symbolic links
Expected<FileInfo> lstat(const std::string& path);  // describes a link itself
bool exists(const std::string& path);               // follows links: a dangling link is false

// With Links::refuse a link at `path` gets the time itself, not its target.
Expected<void> setModificationTime(const std::string& path, double secondsSince1970,
                                   Links links = Links::follow);

// Replaces the file's content all at once: a temporary file in the same folder,
// flushed to disk, renamed over the target. An existing target keeps its
// permission bits; a new one gets 0666 less the umask. When `path` is a
// symbolic link (or a chain of them) the file it points to is replaced and the
// link stays, also when the link dangles (its target is then created): right
// for a file the user keeps where they like, such as their own settings.
Expected<void> writeAtomic(const std::string& path, std::string_view data);

struct WriteOptions {
  // A symbolic link at `path` is replaced by the file, never written through.
  bool replaceLink = false;
  // When set, `path` must lie below this folder, and the folder and every
  // folder below it down to `path`'s must be a real folder (no link) owned by
  // us; otherwise nothing is written (EPERM).
  std::string privateRoot;
  // The file's permission bits; when unset, those of the file it replaces,
  // else 0666 less the umask.
  std::optional<unsigned> mode;
  // When set, asked once the new content is on disk, just before it replaces
  // the file: false leaves the file as it is (ECANCELED). A file another
  // program also writes is replaced only while it still holds what the
  // caller read.
  std::function<bool()> stillAsRead;

  // For a file in a private folder of ours (the app's data folder): never
  // through a link, never into a folder that is not ours.
  static WriteOptions inPrivateFolder(std::string root) { return {true, std::move(root), std::nullopt}; }
};
Expected<void> writeAtomic(const std::string& path, std::string_view data, const WriteOptions& options);

// Creates `path`, which must not exist yet (EEXIST, also for a link there:
// nothing is ever written through one), with `mode`, writes `data` and flushes
// the file and its folder to disk. On failure the partial file is removed.
Expected<void> writeNew(const std::string& path, std::string_view data, unsigned mode = 0600);

// A folder only we may use: made with mode 0700 when missing (missing parents
// get the usual permissions), tightened to 0700 when it is more open.
// Refused (EPERM, nothing changed or made) when `path` is a symbolic link, is
// owned by another user, or, with `root`, when `root` or a folder between it
// and `path` is not a real folder of ours; ENOTDIR when it is not a folder.
Expected<void> makePrivateDir(const std::string& path, const std::string& root = {});

// With parents; fine if it exists. Folders it creates get `mode` (less the
// umask); existing ones are left as they are.
Expected<void> makeDirs(const std::string& path, unsigned mode = 0777);
Expected<std::vector<std::string>> listDir(const std::string& path);  // names, sorted, no . ..
Expected<void> remove(const std::string& path);  // a file, link or empty folder
// Removes a folder and everything under it without following links inside it.
// Folders that are read-only to their owner are made writable on the way (as
// the owner could anyway). A missing path is not an error; "/" is refused.
Expected<void> removeTree(const std::string& path);
// Copies a file, link or folder tree to `to`, which must not exist. Keeps
// permission bits, file modification times and symbolic links (copied as
// links, never followed). Fails on FIFOs, devices and sockets; on failure the
// partial copy is removed.
Expected<void> copyTree(const std::string& from, const std::string& to);

std::string homeDir();  // $HOME when set and not empty, else the password database
// Joins with exactly one "/" between the parts. `b` is always appended, also
// when it begins with "/", so a name from outside cannot replace the base.
std::string joinPath(std::string_view a, std::string_view b);
// The part after the last "/" ("claude" for "/usr/bin/claude"; the path itself
// when it has no slash). A trailing slash gives the empty text.
std::string_view baseName(std::string_view path);

}  // namespace gp::files
