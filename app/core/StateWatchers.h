#pragma once
// What tells the app that the data folder or Claude Code's sessions folder
// changed: one file-event stream over both, and a directory watcher on each
// folder that exists at launch. Every delivery (one batch of the stream, one
// drain of a watcher) calls onChange once, however many changes it carries;
// the refresh pipeline collapses the rest.
//
// A folder missing when the stream starts is armed again by rearm(), which
// the app calls from its refresh timer, so a sessions folder created later is
// followed from then on; so is a folder deleted and made again, or replaced,
// also when no event told (the stream compares each folder's device and
// inode), and the change that rearm reports asks for a refresh. A directory watcher is made only for a
// folder that exists at launch and is never re-armed.
//
// One file of a streamed folder can also be followed on its own (watchFile):
// its observer is called a moment after the stream reports the file written,
// replaced or removed, or its folder rescanned. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/LoopHandle.h"
#include "platform/system/DirectoryWatcher.h"

namespace gp {

class FileEvents;
struct FileEvent;
class MainLoop;

class StateWatchers {
 public:
  // The loop and the stream (when there is one) must outlive the watchers.
  StateWatchers(MainLoop& loop, FileEvents* stream, DirectoryWatcherFactory makeWatcher,
                std::function<void()> onChange);
  // Stops the stream and drops the watchers and their sources.
  ~StateWatchers();
  StateWatchers(const StateWatchers&) = delete;
  StateWatchers& operator=(const StateWatchers&) = delete;

  // Creates the data folder, then streams both folders from now on. False
  // when there is no stream; a folder that cannot be created is left out
  // silently (the stream reports it missing).
  bool startStateWatcher(const std::string& dataDir, const std::string& sessionsDir);
  // Watches one folder (creating it first when asked). False, and no
  // watcher, when the folder cannot be watched.
  bool startDirSource(const std::string& path, bool create);
  // Arms the stream's missing folders again, and those deleted or replaced
  // since they were armed; one stat per folder.
  void rearm();
  // Calls `onChange` `settleSeconds` after the stream first reports a change
  // of `path` (the writer's burst has ended by then), once per burst.
  void watchFile(std::string path, double settleSeconds, std::function<void()> onChange);
  // True while the stream reports the changes of `folder`.
  bool streams(const std::string& folder) const;

  bool streamRunning() const { return streamSource_.isValid(); }
  std::vector<std::string> streamMissing() const;
  std::vector<std::string> dirSourcePaths() const;

 private:
  struct DirSource {
    std::unique_ptr<DirectoryWatcher> watcher;
    LoopHandle source;
  };

  struct FileWatch {
    std::string path;
    std::string folder;
    double settle = 0;
    std::function<void()> onChange;
    bool pending = false;
  };
  void onStreamEvents(const std::vector<FileEvent>& events);

  MainLoop& loop_;
  FileEvents* stream_;
  DirectoryWatcherFactory makeWatcher_;
  std::function<void()> onChange_;
  LoopHandle streamSource_;
  std::vector<DirSource> dirSources_;
  std::vector<std::shared_ptr<FileWatch>> fileWatches_;
};

}  // namespace gp
