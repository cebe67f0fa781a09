/*
 * Watches one directory path and folds each batch of inotify events into a single change mask for
 * the handler. A descriptor of -1 means the path is not watched; drain() falls back to it when the
 * directory goes, and only rearm() leaves it.
 */
#include "platform/system/InotifyDirectoryWatcher.h"

#include <sys/inotify.h>

namespace gp {
namespace {

// Content writes are not in the mask, only entries coming and going and the directory's own fate.
// IN_ONLYDIR makes the watch fail on a path that is not a directory.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

Expected<std::unique_ptr<InotifyDirectoryWatcher>> InotifyDirectoryWatcher::create(std::string path,
                                                                                   Handler handler) {
  auto reader = InotifyReader::open();
  if (!reader) return reader.error();
  std::unique_ptr<InotifyDirectoryWatcher> w(
      new InotifyDirectoryWatcher(std::move(*reader), std::move(path), std::move(handler)));
  (void)w->rearm();  // a missing directory is a state, not a failure here
  return w;
}

DirectoryWatcherFactory InotifyDirectoryWatcher::factory() {
  return [](const std::string& path, Handler handler) -> Expected<std::unique_ptr<DirectoryWatcher>> {
    auto w = create(path, std::move(handler));
    if (!w) return w.error();
    return std::unique_ptr<DirectoryWatcher>(std::move(*w));
  };
}

// Trailing slashes are dropped but a lone "/" is kept: "/tmp//" becomes "/tmp".
InotifyDirectoryWatcher::InotifyDirectoryWatcher(InotifyReader reader, std::string path, Handler handler)
    : reader_(std::move(reader)), path_(std::move(path)), handler_(std::move(handler)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

Expected<void> InotifyDirectoryWatcher::rearm() {
  if (wd_ >= 0) return {};
  auto wd = reader_.addWatch(path_, kMask);
  if (!wd) return wd.error();
  wd_ = *wd;
  return {};
}

void InotifyDirectoryWatcher::drain() {
  std::uint32_t changes = 0;
  for (const auto& e : reader_.readAvailable()) {
    // Tested first because an overflow event carries descriptor -1 and would be dropped by the
    // check below.
    if (e.mask & IN_Q_OVERFLOW) {
      if (wd_ >= 0) changes |= Rescan;
      continue;
    }
    if (e.wd != wd_ || wd_ < 0) continue;  // left over from an earlier watch
    if (e.mask & (IN_CREATE | IN_MOVED_TO)) changes |= Write | Extend;
    if (e.mask & (IN_DELETE | IN_MOVED_FROM)) changes |= Write;
    if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
      changes |= (e.mask & IN_MOVE_SELF) ? Rename : Delete;
      // After a move the kernel still follows the directory under its new
      // name; this watcher is about the path, so it lets go.
      if (e.mask & IN_MOVE_SELF) reader_.removeWatch(wd_);
      // Later events in this batch, such as the IN_IGNORED that follows a deletion, no longer
      // match and are skipped.
      wd_ = -1;
    }
  }
  if (changes == 0 || !handler_) return;
  // The copy keeps the callable alive if the handler destroys this watcher; no member is touched
  // after the call.
  Handler handler = handler_;
  handler(changes);
}

}  // namespace gp
