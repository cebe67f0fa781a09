#pragma once
// The services jumping works through, as the program's entry (or a test)
// hands them over: the main loop and queues, clocks, the log and settings,
// and the desktop's workspace, accessibility, window list, Spaces, script
// runner and idle time. Every reference must outlive the attention floor.
#include <string>

namespace gp {

class Accessibility;
class AppSettings;
class Environment;
class IdleTime;
class MainLoop;
class QueueFactory;
class ScriptRunner;
class Spaces;
class SystemLog;
class WallClock;
class WindowList;
class Workspace;

struct JumpServices {
  MainLoop& loop;
  QueueFactory& queues;
  const WallClock& wall;
  SystemLog& log;
  const Environment& environment;  // GP_DEBUG turns on the idle-jump trace
  const AppSettings& settings;
  Workspace& workspace;
  Accessibility& accessibility;
  const WindowList& windows;
  Spaces& spaces;
  ScriptRunner& scripts;
  const IdleTime& idle;
  std::string home;         // the editors' extension folders; where project paths stop
  std::string ownBundleId;  // this app's, never a place to return to
};

}  // namespace gp
