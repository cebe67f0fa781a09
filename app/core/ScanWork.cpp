#include "app/core/ScanWork.h"

#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadChecks.h"

namespace gp {
namespace {

SessionDiscovery::Options discoveryOptions(double launchTime, DesktopRowSource* desktop,
                                           std::function<std::unique_ptr<FileEvents>()> makeFileEvents) {
  SessionDiscovery::Options options;
  options.launchTime = launchTime;
  options.desktop = desktop;
  options.makeFileEvents = std::move(makeFileEvents);
  return options;
}

}  // namespace

ScanWork::ScanWork(Services s, DiscoveryPaths paths, double launchTime, const SerialQueue& queue)
    : queue_(queue),
      desktop_(DesktopAppWatcher::Services{s.workspace, s.accessibility, s.windowList, s.clock,
                                           desktopAXLock_},
               paths.dataDir),
      desktopRows_(desktop_),
      discovery_(s.processes, s.clock, s.settings, events_, paths,
                 discoveryOptions(launchTime, &desktopRows_, s.makeFileEvents)),
      editors_(s.windowList, s.workspace, s.accessibility, s.clock) {}

ScanResult ScanWork::scan() {
  // The discovery caches and the desktop watcher's state live on the scan queue.
  GP_CHECK_QUEUE(queue_);
  ScanResult result;
  result.rows = discovery_.fetchRows();
  EditorWindowScanner::Result editors = editors_.scan();
  result.seenWindows = std::move(editors.seen);
  result.liveWindows = std::move(editors.live);
  return result;
}

}  // namespace gp
