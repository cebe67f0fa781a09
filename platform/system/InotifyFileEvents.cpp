#include "platform/system/InotifyFileEvents.h"

#include <sys/inotify.h>
#include <sys/stat.h>

#include <optional>
#include <unordered_map>
#include <utility>

namespace gp {
namespace {

constexpr std::uint32_t kFileEventMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;

std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::uint32_t entryFlags(std::uint32_t mask) {
  std::uint32_t f = 0;
  if (mask & IN_CREATE) f |= FileEvent::Created;
  if (mask & (IN_MODIFY | IN_CLOSE_WRITE)) f |= FileEvent::Modified;
  if (mask & IN_DELETE) f |= FileEvent::Removed;
  if (mask & (IN_MOVED_FROM | IN_MOVED_TO)) f |= FileEvent::Renamed;
  if (mask & IN_ATTRIB) f |= FileEvent::Attrib;
  if (mask & IN_ISDIR) f |= FileEvent::IsDirectory;
  return f;
}

// Merges events on one path, keeping the order in which paths first appeared.
std::vector<FileEvent> coalesced(std::vector<FileEvent> events) {
  std::vector<FileEvent> out;
  std::unordered_map<std::string, std::size_t> index;
  for (auto& e : events) {
    auto [it, fresh] = index.emplace(e.path, out.size());
    if (fresh) {
      out.push_back(std::move(e));
    } else {
      out[it->second].flags |= e.flags;
    }
  }
  return out;
}

}  // namespace

Expected<std::unique_ptr<InotifyFileEvents>> InotifyFileEvents::create() {
  auto reader = InotifyReader::open();
  if (!reader) return reader.error();
  return std::unique_ptr<InotifyFileEvents>(new InotifyFileEvents(std::move(*reader)));
}

namespace {

std::optional<std::pair<std::uint64_t, std::uint64_t>> folderIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::make_pair(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
}

}  // namespace

bool InotifyFileEvents::arm(Root& root) {
  // The same directory before and after the watch is added: the watch is on
  // the directory whose identity is kept (else it is tried at the next rearm).
  auto before = folderIdentity(root.path);
  if (!before) return false;
  auto wd = reader_.addWatch(root.path, kFileEventMask);
  if (!wd) return false;
  if (folderIdentity(root.path) != before) {
    root.wd = *wd;
    disarm(root, true);
    return false;
  }
  root.wd = *wd;
  root.device = before->first;
  root.inode = before->second;
  return true;
}

bool InotifyFileEvents::stillThere(const Root& root) {
  return folderIdentity(root.path) == std::make_pair(root.device, root.inode);
}

void InotifyFileEvents::disarm(Root& root, bool removeKernelWatch) {
  int wd = root.wd;
  root.wd = -1;
  if (!removeKernelWatch || wd < 0) return;
  for (const Root& other : roots_) {
    if (other.wd == wd) return;
  }
  reader_.removeWatch(wd);
}

WatchReport InotifyFileEvents::watch(const std::vector<std::string>& directories, Handler handler) {
  stop();
  handler_ = std::move(handler);
  WatchReport report;
  for (const std::string& dir : directories) {
    roots_.push_back(Root{trimmed(dir)});
    Root& root = roots_.back();
    (arm(root) ? report.watched : report.missing).push_back(root.path);
  }
  return report;
}

WatchReport InotifyFileEvents::rearm() {
  // A directory deleted while something still held it (a file open inside
  // it) gives no event until it is let go, and one replaced under its name
  // none at all: its path naming another directory tells. It is reported
  // gone, as its own event would have, before it is armed again.
  std::vector<FileEvent> gone;
  for (Root& root : roots_) {
    if (root.wd < 0 || stillThere(root)) continue;
    gone.push_back({root.path, FileEvent::Root | FileEvent::IsDirectory | FileEvent::Removed});
    disarm(root, true);
  }
  if (!gone.empty() && handler_) {
    // A copy, so the handler may call watch() or stop() on this object.
    Handler handler = handler_;
    handler(gone);
  }
  WatchReport report;
  for (Root& root : roots_) {
    if (root.wd >= 0) continue;
    (arm(root) ? report.watched : report.missing).push_back(root.path);
  }
  return report;
}

void InotifyFileEvents::stop() {
  for (Root& root : roots_) {
    if (root.wd >= 0) reader_.removeWatch(root.wd);
  }
  roots_.clear();
  handler_ = nullptr;
}

std::vector<std::string> InotifyFileEvents::missing() const {
  std::vector<std::string> out;
  for (const Root& root : roots_) {
    if (root.wd < 0) out.push_back(root.path);
  }
  return out;
}

void InotifyFileEvents::translate(const InotifyReader::Event& e, std::vector<FileEvent>& out) {
  if (e.mask & IN_Q_OVERFLOW) {
    for (const Root& root : roots_) {
      if (root.wd >= 0) out.push_back({root.path, FileEvent::Rescan});
    }
    return;
  }
  constexpr std::uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
  for (Root& root : roots_) {
    if (root.wd != e.wd) continue;
    if (e.mask & kGone) {
      std::uint32_t f = FileEvent::Root | FileEvent::IsDirectory;
      f |= (e.mask & IN_MOVE_SELF) ? FileEvent::Renamed : FileEvent::Removed;
      out.push_back({root.path, f});
      // A moved directory is still watched under its new, unknown name.
      disarm(root, (e.mask & IN_MOVE_SELF) != 0);
    } else if (!e.name.empty()) {
      if (std::uint32_t f = entryFlags(e.mask)) out.push_back({root.path + "/" + e.name, f});
    }
  }
}

void InotifyFileEvents::drain() {
  std::vector<FileEvent> events;
  for (const auto& e : reader_.readAvailable()) translate(e, events);
  if (events.empty() || !handler_) return;
  // A copy, so the handler may call watch() or stop() on this object.
  Handler handler = handler_;
  handler(coalesced(std::move(events)));
}

}  // namespace gp
