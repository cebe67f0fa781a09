/*
 * Gathers posted changes as bits in one mask and raises the signal; drain() then delivers the mask
 * in a single handler call, so Write and Extend posted separately arrive together.
 */
#include "platform/system/FakeDirectoryWatcher.h"

#include <cerrno>

namespace gp {

FakeDirectoryWatcher::FakeDirectoryWatcher(std::string path, Handler handler, bool exists)
    : path_(std::move(path)), handler_(std::move(handler)), exists_(exists), watching_(exists) {}

void FakeDirectoryWatcher::post(std::uint32_t changes) {
  if (!watching_) return;
  pending_ |= changes;
  signal_.raise();
}

Expected<void> FakeDirectoryWatcher::rearm() {
  ++rearmCalls_;
  if (watching_) return {};
  if (!exists_) return makeError("cannot watch " + path_ + ": No such file or directory", ENOENT);
  watching_ = true;
  return {};
}

void FakeDirectoryWatcher::drain() {
  signal_.clear();
  std::uint32_t changes = pending_;
  // Emptied before the handler runs, so changes it posts wait for the next drain.
  pending_ = 0;
  if (changes & (Delete | Rename)) {
    // The path no longer holds the directory until the test says it does.
    watching_ = false;
    exists_ = false;
  }
  if (changes == 0 || !handler_) return;
  // The copy keeps the callable alive even if the handler destroys this watcher.
  Handler handler = handler_;
  handler(changes);
}

}  // namespace gp
