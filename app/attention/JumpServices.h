#pragma once
// The services jumping works through, as the program's entry (or a test)
// hands them over: the main loop and queues, clocks, the log and settings,
// and the desktop's workspace, accessibility, window list, Spaces, script
// runner and idle time. Every reference must outlive the attention floor.
#include <cstdint>
#include <functional>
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
  std::string ownDesktopId;  // this app's, never a place to return to
  // Whether window `window` shows the terminal named `terminal` ("pts3")
  // now: its own window, the window of the tmux client that shows its pane,
  // or the one window of a terminal process that shows its tab. Blocking (a
  // tmux server or the terminal may be asked); run on the terminal jumps'
  // queue. Empty where windows cannot be told apart: then no terminal's
  // window counts as a session's.
  std::function<bool(const std::string& terminal, std::uint32_t window)> terminalShownIn = {};
};

}  // namespace gp
