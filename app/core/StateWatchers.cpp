/*
 * Feeds file-system changes from two kinds of source into one callback, through descriptors the
 * main loop drains. The shared stream is started once and its batches go to onStreamEvents, which
 * runs the callback first and then starts a settle timer for each followed file the batch touched.
 * Directory watchers run the same callback directly. A valid stream source is what marks the
 * stream as running, and rearm and the stream queries test it first.
 */
#include "app/core/StateWatchers.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/FileEvents.h"

namespace gp {

StateWatchers::StateWatchers(MainLoop& loop, FileEvents* stream,
                             DirectoryWatcherFactory makeWatcher, std::function<void()> onChange)
    : loop_(loop),
      stream_(stream),
      makeWatcher_(std::move(makeWatcher)),
      onChange_(std::move(onChange)) {}

StateWatchers::~StateWatchers() {
  if (streamSource_.isValid()) {
    streamSource_.invalidate();
    // The stream outlives us; its handler must not call into a dead object.
    stream_->stop();
  }
  // The loop handlers hold raw watcher pointers, so the sources end before the watchers are freed.
  for (DirSource& d : dirSources_) d.source.invalidate();
}

bool StateWatchers::startStateWatcher(const std::string& dataDir, const std::string& sessionsDir) {
  // Private, as the status hook makes it: it holds what the user works on. A
  // folder that is a link or someone else's is left as it is.
  (void)files::makePrivateDir(dataDir);
  // A second call while the stream runs returns true and leaves the watched folders as they were.
  if (!stream_ || streamSource_.isValid()) return streamSource_.isValid();
  stream_->watch({dataDir, sessionsDir}, [this](const std::vector<FileEvent>& events) { onStreamEvents(events); });
  streamSource_ = loop_.addFdSource(stream_->fd(), [stream = stream_] { stream->drain(); });
  // Without a loop source nothing would drain the stream, so the watch just begun is undone.
  if (!streamSource_.isValid()) stream_->stop();
  return streamSource_.isValid();
}

bool StateWatchers::startDirSource(const std::string& path, bool create) {
  if (create) (void)files::makePrivateDir(path);
  if (!makeWatcher_) return false;
  // Only the changes the app cares about: entries added, removed or renamed,
  // and the folder itself going away.
  constexpr std::uint32_t kInteresting = DirectoryWatcher::Write | DirectoryWatcher::Extend |
                                         DirectoryWatcher::Rename | DirectoryWatcher::Delete |
                                         DirectoryWatcher::Rescan;
  auto made = makeWatcher_(path, [this](std::uint32_t changes) {
    if ((changes & kInteresting) != 0 && onChange_) onChange_();
  });
  if (!made || !*made || (*made)->state() != DirectoryWatcher::State::Watching) return false;
  DirSource d;
  d.watcher = std::move(*made);
  // The raw pointer stays good when `d` moves into the vector or the vector grows, as the watcher
  // itself keeps its place on the heap.
  d.source = loop_.addFdSource(d.watcher->fd(), [w = d.watcher.get()] { w->drain(); });
  if (!d.source.isValid()) return false;
  dirSources_.push_back(std::move(d));
  return true;
}

void StateWatchers::onStreamEvents(const std::vector<FileEvent>& events) {
  if (events.empty()) return;
  if (onChange_) onChange_();
  constexpr std::uint32_t kContent =
      FileEvent::Created | FileEvent::Modified | FileEvent::Removed | FileEvent::Renamed;
  for (const auto& watch : fileWatches_) {
    bool touched = false;
    for (const FileEvent& e : events) {
      // An event on the folder itself counts only as Root or Rescan, when the file may have
      // changed without an event of its own.
      touched = touched || (e.path == watch->path && (e.flags & kContent) != 0) ||
                (e.path == watch->folder && (e.flags & (FileEvent::Root | FileEvent::Rescan)) != 0);
    }
    // The first event sets the moment and later ones do not push it back: with a settle of 0.5 s,
    // events at 0 s and 0.3 s give one call at 0.5 s, and one at 0.6 s starts a new wait.
    if (!touched || watch->pending) continue;
    watch->pending = true;
    // The timer may fire after this object is gone; the weak pointer then finds nothing and the
    // call is dropped.
    loop_.after(watch->settle, [weak = std::weak_ptr<FileWatch>(watch)] {
      auto w = weak.lock();
      if (!w) return;
      w->pending = false;
      if (w->onChange) w->onChange();
    });
  }
}

void StateWatchers::watchFile(std::string path, double settleSeconds, std::function<void()> onChange) {
  auto watch = std::make_shared<FileWatch>();
  auto slash = path.find_last_of('/');
  watch->folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  watch->path = std::move(path);
  watch->settle = settleSeconds;
  watch->onChange = std::move(onChange);
  fileWatches_.push_back(std::move(watch));
}

bool StateWatchers::streams(const std::string& folder) const {
  if (!stream_ || !streamSource_.isValid()) return false;
  for (const std::string& missing : stream_->missing()) {
    if (missing == folder) return false;
  }
  return true;
}

void StateWatchers::rearm() {
  if (stream_ && streamSource_.isValid()) (void)stream_->rearm();
}

std::vector<std::string> StateWatchers::streamMissing() const {
  if (!stream_ || !streamSource_.isValid()) return {};
  return stream_->missing();
}

std::vector<std::string> StateWatchers::dirSourcePaths() const {
  std::vector<std::string> out;
  for (const DirSource& d : dirSources_) out.push_back(d.watcher->path());
  return out;
}

}  // namespace gp
