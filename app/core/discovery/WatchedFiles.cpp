/*
 * Keeps file contents from scan to scan and uses file events to decide which of them still hold.
 * beginScan drains the queued events into onEvents, which drops the entries they name and records
 * what changed, and then rearms lost folders. A later get() serves what is left or reads the disk.
 * The watched flag of a folder links the two: an entry is reused only if it was read while its
 * folder was watched and the folder is watched now.
 */
#include "app/core/discovery/WatchedFiles.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Text.h"

namespace gp {

WatchedFiles::WatchedFiles(std::vector<Folder> folders, std::unique_ptr<FileEvents> events)
    : events_(std::move(events)) {
  std::vector<std::string> paths;
  for (Folder& f : folders) {
    // Copied before the next line moves f away.
    paths.push_back(f.path);
    folders_.push_back({std::move(f), false});
  }
  if (!events_) return;
  WatchReport report = events_->watch(paths, [this](const std::vector<FileEvent>& e) { onEvents(e); });
  for (const std::string& watched : report.watched) {
    for (FolderState& f : folders_) f.watched = f.watched || f.folder.path == watched;
  }
}

// The callback captures this, and entries_ is destroyed before events_, so the watch has to stop
// first.
WatchedFiles::~WatchedFiles() {
  if (events_) events_->stop();
}

// Matches direct children only: for the folder "/d", "/d/a" matches, while "/d/a/b", "/dx/a" and
// "/d/" do not.
WatchedFiles::FolderState* WatchedFiles::folderOf(const std::string& path) {
  for (FolderState& f : folders_) {
    const std::string& dir = f.folder.path;
    if (path.size() > dir.size() + 1 && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/' &&
        path.find('/', dir.size() + 1) == std::string::npos) {
      return &f;
    }
  }
  return nullptr;
}

void WatchedFiles::forgetFolder(const std::string& folder) {
  std::erase_if(entries_, [&](const auto& e) {
    return e.first.size() > folder.size() && e.first.compare(0, folder.size(), folder) == 0 &&
           e.first[folder.size()] == '/';
  });
}

const WatchedFiles::FolderState* WatchedFiles::folderNamed(const std::string& path) const {
  for (const FolderState& f : folders_) {
    if (f.folder.path == path) return &f;
  }
  return nullptr;
}

void WatchedFiles::noteChange(const std::string& path, bool unknown) {
  // An unknown change carries the folder's own path, which folderOf would not match.
  const FolderState* folder = unknown ? folderNamed(path) : folderOf(path);
  if (folder && !folder->folder.reportsChanges && folder->watched) unreportedPaths_.push_back(path);
  // Once unknown, the state holds until the next beginScan, so later paths are not collected.
  if (!folder || !folder->folder.reportsChanges || changes_ == Changes::unknown) return;
  if (unknown) {
    changes_ = Changes::unknown;
    changedPaths_.clear();
    return;
  }
  changes_ = Changes::some;
  changedPaths_.push_back(path);
}

void WatchedFiles::onEvents(const std::vector<FileEvent>& events) {
  for (const FileEvent& e : events) {
    if (e.has(FileEvent::Root)) {
      // The folder itself went: its watch is gone until it is armed again.
      noteChange(e.path, true);
      // Cleared after noteChange, which lists an unreported folder only while it still counts as
      // watched.
      for (FolderState& f : folders_) {
        if (f.folder.path == e.path) f.watched = false;
      }
      forgetFolder(e.path);
    } else if (e.has(FileEvent::Rescan)) {
      noteChange(e.path, true);
      forgetFolder(e.path);
    } else {
      noteChange(e.path, false);
      entries_.erase(e.path);
    }
  }
}

void WatchedFiles::beginScan() {
  ++scan_;
  changedPaths_.clear();
  unreportedPaths_.clear();
  changes_ = Changes::unknown;
  if (!events_) {
    entries_.clear();
    return;
  }
  // Set before the drain, because noteChange can only raise this state. The first scan has nothing
  // to compare with.
  changes_ = scan_ == 1 ? Changes::unknown : Changes::none;
  events_->drain();
  for (const FolderState& f : folders_) {
    if (!f.watched) noteChange(f.folder.path, true);
  }
  // Missing folders are armed again, and so are folders deleted or replaced
  // without an event (rearm reports those gone first, which forgets what
  // they held). Whatever happened in a folder while it was not watched is
  // unknown.
  for (const std::string& armed : events_->rearm().watched) {
    for (FolderState& f : folders_) {
      if (f.folder.path != armed) continue;
      f.watched = true;
      if (!f.folder.reportsChanges) unreportedPaths_.push_back(armed);
    }
    forgetFolder(armed);
  }
  // An entry last used in scan 3 survives scan 11 (3 + 8 = 11) and goes in scan 12.
  std::erase_if(entries_, [&](const auto& e) { return e.second.usedInScan + kKeepScans < scan_; });
}

const WatchedFiles::File& WatchedFiles::get(const std::string& path) {
  FolderState* folder = folderOf(path);
  auto [it, fresh] = entries_.try_emplace(path);
  Entry& entry = it->second;
  entry.usedInScan = scan_;
  if (!fresh && entry.kept && folder && folder->watched) return entry.file;

  ++diskReads_;
  const files::Links links = folder ? folder->folder.links : files::Links::follow;
  File file;
  auto info = links == files::Links::refuse ? files::lstat(path) : files::stat(path);
  if (info && info->kind == files::FileInfo::Kind::Regular) {
    file.exists = true;
    file.mtime = std::isfinite(info->mtime) ? info->mtime : 0;
    auto data = files::readFile(path, kMaxBytes, links);
    if (data && text::isValidUtf8(*data)) file.text = std::move(*data);
  }
  entry.file = std::move(file);
  // Outside a watched folder the entry only backs the returned reference; the next get() reads
  // again.
  entry.kept = folder && folder->watched;
  return entry.file;
}

}  // namespace gp
