#pragma once
// The system floor's desktop services on an X11 display, for the program
// entry: the window list, desktops as Spaces, the workspace (running and
// front applications, activation, raising one window, opening), hot keys,
// idle time, the bell, and a script runner that carries out the terminal
// jump. They use two connections of their own (one for questions from any
// thread, one on the main loop for root changes and key grabs), so they
// work with or without our windows on the display. Made on the main thread;
// the loop and the process table must outlive every service handed out.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Beeper.h"
#include "platform/system/HotKeys.h"
#include "platform/system/IdleTime.h"
#include "platform/system/KeyNames.h"
#include "platform/system/ProcessTable.h"
#include "platform/system/ScriptRunner.h"
#include "platform/system/Spaces.h"
#include "platform/system/TerminalTabService.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

class CommandRunner;

struct X11SystemOptions {
  std::string display;  // empty: the DISPLAY variable
  double scale = 1;     // pixels per point, as our windows use
  // The desktop id of a process owning windows ("" for none).
  std::function<std::string(pid_t)> identify;
  // The program (and its first arguments) that opens a file for a desktop
  // id; none when unknown.
  std::function<std::optional<std::vector<std::string>>(const std::string&)> launcher;
  // Runs the terminal jump's helpers; none: real child processes.
  std::shared_ptr<CommandRunner> commands;
  // The terminals that pick their own tab over a service (GNOME Terminal,
  // Konsole on the session bus); none by default.
  std::vector<std::shared_ptr<TerminalTabService>> terminalTabs;
  // Whether the jump may mark a terminal's title to tell which of its
  // process's windows shows it (a real desktop's jump; never a test's over
  // made-up terminal names).
  bool markTerminalTitles = false;
};

class X11SystemServices {
 public:
  static Expected<std::unique_ptr<X11SystemServices>> connect(MainLoop& loop, const ProcessTable& processes,
                                                              X11SystemOptions options = {});
  ~X11SystemServices();
  X11SystemServices(const X11SystemServices&) = delete;
  X11SystemServices& operator=(const X11SystemServices&) = delete;

  std::shared_ptr<WindowList> windowList() const;
  std::shared_ptr<Spaces> spaces() const;
  std::shared_ptr<Workspace> workspace() const;
  std::shared_ptr<HotKeys> hotKeys() const;
  std::shared_ptr<IdleTime> idleTime() const;
  std::shared_ptr<ScriptRunner> scriptRunner() const;
  // The display's bell.
  std::shared_ptr<Beeper> beeper() const;
  // The keys' names on the display's keyboard layout (the US layout's
  // without XKB), following its changes.
  std::shared_ptr<KeyNames> keyNames() const;
  // Whether the server reports idle time (MIT-SCREEN-SAVER).
  bool hasIdleTime() const;
  // The times the window list was read from the display so far (a turn of
  // shared reads, WindowList::shareReads, counts once), for tests and
  // benchmarks.
  std::int64_t windowListReadings() const;

 private:
  struct Impl;
  explicit X11SystemServices(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
