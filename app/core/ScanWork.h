#pragma once
// The background half of a refresh: session discovery (with the desktop app's
// windows) and the editor-window scan, with the caches only they use. Lives
// on the scan queue: scan() is called there, one call at a time. Whatever
// the main thread may touch (forcing the next editor scan, the desktop app's
// cached window elements) guards itself with its own lock.
#include <atomic>
#include <functional>

#include "app/core/desktop/DesktopAppWatcher.h"
#include "app/core/desktop/DesktopRows.h"
#include "app/core/discovery/DiscoveryPaths.h"
#include "app/core/desktop/EditorWindowScanner.h"
#include "app/core/RefreshPipeline.h"
#include "app/core/discovery/SessionDiscovery.h"
#include "app/usage/EventsLog.h"
#include "platform/foundation/Lock.h"

namespace gp {

class Accessibility;
class AppSettings;
class ProcessTable;
class SerialQueue;
class WallClock;
class WindowList;
class Workspace;

class ScanWork {
 public:
  // Every service must outlive the scan work.
  struct Services {
    const ProcessTable& processes;
    const WallClock& clock;
    const AppSettings& settings;
    const Workspace& workspace;
    Accessibility& accessibility;
    const WindowList& windowList;
    // Discovery's own change stream over its folders (none: no caching of files).
    std::function<std::unique_ptr<FileEvents>()> makeFileEvents = {};
    // Called once, after the first scan that read the events log: that read
    // of the whole log has freed its temporary memory by then, scattered
    // through the heap.
    std::function<void()> giveBackFreeMemory = {};
  };

  // `launchTime` (seconds since 1970) is when this run of the app started;
  // `queue` is the scan queue, the only place scan() may run. The queue must
  // outlive the scan work.
  ScanWork(Services services, DiscoveryPaths paths, double launchTime, const SerialQueue& queue);
  ScanWork(const ScanWork&) = delete;
  ScanWork& operator=(const ScanWork&) = delete;

  // Scan queue only (checked). Once stopped, returns at once with what it has.
  ScanResult scan();
  // Any thread: a scan under way gives up at its next look at the flag (between
  // processes, sessions and files, and between the events log's chunks).
  void stop() { stop_.store(true); }
  bool stopped() const { return stop_.load(); }

  // Any thread: the next editor scan asks accessibility.
  void requestForceAXScan() { editors_.requestForceScan(); }
  EditorWindowScanner& editorScanner() { return editors_; }
  // The jump code reads the desktop app's window elements through it (any thread).
  DesktopAppWatcher& desktopWatcher() { return desktop_; }
  Lock& desktopAXLock() { return desktopAXLock_; }
  SessionDiscovery& discovery() { return discovery_; }

 private:
  const SerialQueue& queue_;
  const WindowList& windowList_;
  std::atomic<bool> stop_{false};
  EventsLog events_;
  Lock desktopAXLock_;
  DesktopAppWatcher desktop_;
  DesktopRows desktopRows_;
  SessionDiscovery discovery_;
  EditorWindowScanner editors_;
  std::function<void()> giveBackFreeMemory_;  // emptied once called
};

}  // namespace gp
