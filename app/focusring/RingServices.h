#pragma once
// What the focus ring's parts are made with: the program's services, and the
// few measures the one-shot and the always-on rings share.
#include <limits>
#include <string>

namespace gp {

class Accessibility;
class AppSettings;
class EventMonitors;
class MainLoop;
class ProcessTable;
class QueueFactory;
class Screens;
class SystemLog;
class WallClock;
class WindowList;
class Workspace;

struct FocusRingServices {
  MainLoop& loop;
  QueueFactory& queues;
  const WallClock& wall;
  const AppSettings& settings;
  SystemLog& log;
  Accessibility& accessibility;
  const WindowList& windows;
  const Screens& screens;
  Workspace& workspace;
  const ProcessTable& processes;  // whether the ringed shell still runs
  EventMonitors& monitors;  // where the dismiss and re-ordering listeners go
  std::string dataDir;      // the editor extension's files
  std::string ownDesktopId;  // activating this application keeps the ring
};

// Pads of a pane ring around its pane, horizontal and vertical. The pane is
// the terminal's whole box as the editor shows it (PaneLocator::paneFrame),
// so the ring lies on its edges: any pad would reach into the neighbouring
// split pane or the panel's tabs.
inline constexpr double kRingPanePadX = 0.0;
inline constexpr double kRingPanePadY = 0.0;
// "Never" on the wall clock.
inline constexpr double kRingDistantPast = -std::numeric_limits<double>::infinity();

}  // namespace gp
