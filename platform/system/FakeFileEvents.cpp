/*
 * Imitates a file event source in memory. watch() arms the directories that are not marked absent,
 * post() queues events and raises the signal, and drain() filters, merges and delivers them in one
 * batch. A directory that is reported gone is disarmed and stays silent until rearm() finds it
 * present.
 */
#include "platform/system/FakeFileEvents.h"

#include <unordered_map>

namespace gp {

void FakeFileEvents::setMissing(const std::string& directory, bool missing) {
  // Takes effect at the next watch() or rearm(); a directory already armed stays armed.
  if (missing) {
    absent_.insert(directory);
  } else {
    absent_.erase(directory);
  }
}

void FakeFileEvents::post(std::vector<FileEvent> events) {
  for (auto& e : events) pending_.push_back(std::move(e));
  signal_.raise();
}

std::vector<std::string> FakeFileEvents::watched() const {
  std::vector<std::string> out;
  for (const Root& r : roots_) {
    if (r.armed) out.push_back(r.path);
  }
  return out;
}

WatchReport FakeFileEvents::watch(const std::vector<std::string>& directories, Handler handler) {
  // Drops the former roots and handler, but not queued events: the next drain() checks those
  // against the new directories.
  stop();
  handler_ = std::move(handler);
  WatchReport report;
  for (const std::string& dir : directories) {
    bool armed = absent_.count(dir) == 0;
    roots_.push_back(Root{dir, armed});
    (armed ? report.watched : report.missing).push_back(dir);
  }
  return report;
}

void FakeFileEvents::replace(const std::string& directory) { replaced_.insert(directory); }

WatchReport FakeFileEvents::rearm() {
  // As the real source: a watched directory replaced unseen is reported gone
  // first, then armed again with the missing ones.
  std::vector<FileEvent> gone;
  for (Root& r : roots_) {
    if (!r.armed || replaced_.count(r.path) == 0) continue;
    r.armed = false;
    gone.push_back({r.path, FileEvent::Root | FileEvent::IsDirectory | FileEvent::Removed});
  }
  // Cleared before the handler is called, so a rearm() made from inside it does not report the
  // same replacement twice.
  replaced_.clear();
  if (!gone.empty() && handler_) {
    Handler handler = handler_;
    // Delivered directly, without the queue or drain(). The root loops run before and after this
    // call, not across it, so the handler may change the roots.
    handler(gone);
  }
  WatchReport report;
  for (Root& r : roots_) {
    if (r.armed) continue;
    r.armed = absent_.count(r.path) == 0;
    (r.armed ? report.watched : report.missing).push_back(r.path);
  }
  return report;
}

void FakeFileEvents::stop() {
  roots_.clear();
  handler_ = nullptr;
}

std::vector<std::string> FakeFileEvents::missing() const {
  std::vector<std::string> out;
  for (const Root& r : roots_) {
    if (!r.armed) out.push_back(r.path);
  }
  return out;
}

bool FakeFileEvents::delivers(const FileEvent& e) const {
  for (const Root& r : roots_) {
    if (!r.armed) continue;
    if (e.path == r.path) return true;
    // Only direct children count. For the root "/a/b", "/a/b/c" has its last slash at 4, the
    // root's length, and passes; "/a/b/c/d" has it at 6 and "/a/bc/x" at 5, so both fail.
    std::size_t slash = e.path.rfind('/');
    if (slash != std::string::npos && e.path.compare(0, slash, r.path) == 0 && slash == r.path.size()) {
      return true;
    }
  }
  return false;
}

void FakeFileEvents::drain() {
  signal_.clear();
  std::vector<FileEvent> batch;
  std::unordered_map<std::string, std::size_t> index;
  for (auto& e : pending_) {
    if (!delivers(e)) continue;
    // Events for one path merge into the first one's place in the batch, with their flags
    // combined.
    auto [it, fresh] = index.emplace(e.path, batch.size());
    if (fresh) {
      batch.push_back(std::move(e));
    } else {
      batch[it->second].flags |= e.flags;
    }
  }
  pending_.clear();
  // A watched directory that goes away stops being watched, as with the real source.
  for (const FileEvent& e : batch) {
    // Disarming waits until the batch is complete, so events for children queued along with the
    // directory's removal are still delivered.
    if (!e.has(FileEvent::Root) || !(e.flags & (FileEvent::Removed | FileEvent::Renamed))) continue;
    for (Root& r : roots_) {
      if (r.path == e.path) r.armed = false;
    }
  }
  if (batch.empty() || !handler_) return;
  Handler handler = handler_;
  handler(batch);
}

}  // namespace gp
