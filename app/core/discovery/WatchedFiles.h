#pragma once
// The small files discovery reads in its folders (the hook files in the data
// folder, Claude Code's session files), kept from one scan to the next and
// read again only when they changed. A private file-event watch on the
// folders is drained at the start of each scan: a kept file is forgotten when
// an event names it, and every kept file of a folder when events were lost or
// the folder's watch broke (also when the folder was deleted or replaced
// without an event, which the watch's rearm, run at every scan, finds). A folder that is not watched (missing, or no watch
// at all) keeps nothing: its files are read from disk every time.
//
// Scan queue only; the watch is drained on the calling thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/system/FileEvents.h"

namespace gp {

class WatchedFiles {
 public:
  static constexpr std::size_t kMaxBytes = 4u << 20;
  // Files not asked for in this many scans are let go.
  static constexpr std::uint64_t kKeepScans = 8;

  struct Folder {
    std::string path;
    files::Links links = files::Links::refuse;
    bool reportsChanges = true;  // counts in changes() below
  };
  struct File {
    bool exists = false;  // a regular file (where links are refused, a link is missing)
    double mtime = 0;     // seconds since 1970; 0 when missing
    std::optional<std::string> text;  // the content when it is UTF-8 of at most kMaxBytes
  };

  // Without `events` nothing is kept.
  WatchedFiles(std::vector<Folder> folders, std::unique_ptr<FileEvents> events);
  ~WatchedFiles();
  WatchedFiles(const WatchedFiles&) = delete;
  WatchedFiles& operator=(const WatchedFiles&) = delete;

  // Takes the changes since the last call. At the start of every scan.
  void beginScan();
  // A file in one of the folders (a path elsewhere is read every time). The
  // reference stays good until the next beginScan().
  const File& get(const std::string& path);

  // What the last beginScan() learned: nothing changed, these files changed,
  // or it cannot tell (the first scan, a folder not watched, lost events, no
  // watch at all).
  enum class Changes { none, some, unknown };
  Changes changes() const { return changes_; }
  const std::vector<std::string>& changedPaths() const { return changedPaths_; }
  // The files of the folders that do not count in changes() that the events
  // since the last call named; the folder's own path where an event names
  // the whole folder (gone, or events lost). Nothing for a folder not
  // watched: it cannot tell.
  const std::vector<std::string>& unreportedPaths() const { return unreportedPaths_; }

  std::uint64_t diskReads() const { return diskReads_; }

 private:
  struct FolderState {
    Folder folder;
    bool watched = false;
  };
  struct Entry {
    File file;
    bool kept = false;  // read while its folder was watched
    std::uint64_t usedInScan = 0;
  };
  FolderState* folderOf(const std::string& path);
  void forgetFolder(const std::string& folder);
  void onEvents(const std::vector<FileEvent>& events);
  const FolderState* folderNamed(const std::string& path) const;
  void noteChange(const std::string& folderOrPath, bool unknown);

  std::vector<FolderState> folders_;
  std::unique_ptr<FileEvents> events_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t scan_ = 0;
  std::uint64_t diskReads_ = 0;
  Changes changes_ = Changes::unknown;
  std::vector<std::string> changedPaths_;
  std::vector<std::string> unreportedPaths_;
};

}  // namespace gp
