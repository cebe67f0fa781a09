#pragma once
// The main window as the program builds it: the shell's window over the
// project history, with the Stats tab over the events log that discovery
// already reads and the Settings tab from its factory (SettingsPaneWiring). The factory is called by the shell on the first request to
// show the window and again after each rebuild. Main thread only.
#include <functional>
#include <string>

#include "app/shell/MainWindowPanes.h"
#include "app/shell/MainWindowPort.h"
#include "app/shell/SessionListLinks.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class Application;
class EventsLog;
class ProjectHistory;
class QueueFactory;
class WidgetContext;

struct MainWindowWiring {
  WidgetContext& widgets;
  Application& app;
  ProjectHistory& history;
  Calendar calendar;
  std::string home;
  // The events log discovery reads (the controller's scan work), at "eventsLogPath";
  // none gives the Stats tab's placeholder.
  std::function<EventsLog*()> eventsLog;
  std::string eventsLogPath;
  // The Settings tab's pane; none gives its placeholder.
  PaneFactory settings;
  // The picker and beep the Sessions tab's list shares with the popover's.
  SessionListLinks lists = {};
  // Where the Stats tab reads the log (none: on the main thread), and what
  // gives the freed pages back after it closes, and after the window opens
  // or changes tab.
  QueueFactory* queues = nullptr;
  std::function<void()> giveBackMemory = {};
};

MainWindowFactory makeMainWindowFactory(MainWindowWiring wiring);

}  // namespace gp
