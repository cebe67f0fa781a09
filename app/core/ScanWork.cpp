#include "app/core/ScanWork.h"

#include <utility>

#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadChecks.h"
#include "platform/system/WindowList.h"

namespace gp {
namespace {

SessionDiscovery::Options discoveryOptions(double launchTime, DesktopRowSource* desktop,
                                           std::function<std::unique_ptr<FileEvents>()> makeFileEvents,
                                           const std::atomic<bool>* stop) {
  SessionDiscovery::Options options;
  options.launchTime = launchTime;
  options.desktop = desktop;
  options.makeFileEvents = std::move(makeFileEvents);
  options.stop = stop;
  return options;
}

}  // namespace

ScanWork::ScanWork(Services s, DiscoveryPaths paths, double launchTime, const SerialQueue& queue)
    : queue_(queue),
      windowList_(s.windowList),
      desktop_(DesktopAppWatcher::Services{s.workspace, s.accessibility, s.windowList, s.clock,
                                           desktopAXLock_},
               paths.dataDir),
      desktopRows_(desktop_),
      discovery_(s.processes, s.clock, s.settings, events_, paths,
                 discoveryOptions(launchTime, &desktopRows_, s.makeFileEvents, &stop_)),
      editors_(s.windowList, s.workspace, s.accessibility, s.clock),
      giveBackFreeMemory_(std::move(s.giveBackFreeMemory)) {
  // The events log's read is the one long read: it gives up at the flag too.
  events_.setStopFlag(&stop_);
}

ScanResult ScanWork::scan() {
  // The discovery caches and the desktop watcher's state live on the scan queue.
  GP_CHECK_QUEUE(queue_);
  ScanResult result;
  if (stopped()) return result;
  // One reading of the window list for the whole scan: the desktop app's
  // watch, the editors' listing and their windows each ask for it, and on a
  // display a read is rounds of requests about every window.
  const Subscription oneReading = windowList_.shareReads();
  result.rows = discovery_.fetchRows();
  // Once, after the first read of the events log.
  if (giveBackFreeMemory_ && events_.bytesRead() > 0) std::exchange(giveBackFreeMemory_, nullptr)();
  if (stopped()) return result;
  EditorWindowScanner::Result editors = editors_.scan();
  result.seenWindows = std::move(editors.seen);
  result.liveWindows = std::move(editors.live);
  return result;
}

}  // namespace gp
