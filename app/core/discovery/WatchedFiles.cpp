#include "app/core/discovery/WatchedFiles.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Text.h"

namespace gp {

WatchedFiles::WatchedFiles(std::vector<Folder> folders, std::unique_ptr<FileEvents> events)
    : events_(std::move(events)) {
  std::vector<std::string> paths;
  for (Folder& f : folders) {
    paths.push_back(f.path);
    folders_.push_back({std::move(f), false});
  }
  if (!events_) return;
  WatchReport report = events_->watch(paths, [this](const std::vector<FileEvent>& e) { onEvents(e); });
  for (const std::string& watched : report.watched) {
    for (FolderState& f : folders_) f.watched = f.watched || f.folder.path == watched;
  }
}

WatchedFiles::~WatchedFiles() {
  if (events_) events_->stop();
}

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

void WatchedFiles::onEvents(const std::vector<FileEvent>& events) {
  sawChanges_ = sawChanges_ || !events.empty();
  for (const FileEvent& e : events) {
    if (e.has(FileEvent::Root)) {
      // The folder itself went: its watch is gone until it is armed again.
      for (FolderState& f : folders_) {
        if (f.folder.path == e.path) f.watched = false;
      }
      forgetFolder(e.path);
    } else if (e.has(FileEvent::Rescan)) {
      forgetFolder(e.path);
    } else {
      entries_.erase(e.path);
    }
  }
}

void WatchedFiles::beginScan() {
  ++scan_;
  sawChanges_ = true;
  if (!events_) {
    entries_.clear();
    return;
  }
  sawChanges_ = scan_ == 1;
  events_->drain();
  bool anyMissing = std::any_of(folders_.begin(), folders_.end(), [](const FolderState& f) { return !f.watched; });
  sawChanges_ = sawChanges_ || anyMissing;
  if (anyMissing) {
    // Whatever happened in a folder while it was not watched is unknown.
    for (const std::string& armed : events_->rearm().watched) {
      for (FolderState& f : folders_) {
        if (f.folder.path == armed) f.watched = true;
      }
      forgetFolder(armed);
    }
  }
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
  entry.kept = folder && folder->watched;
  return entry.file;
}

}  // namespace gp
