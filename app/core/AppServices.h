#pragma once
// Everything the running app receives from outside: the main loop and clocks,
// the queue factory, user defaults and notifications, the process table, the
// file events and directory watchers, the desktop services, the environment
// and the log. The program's entry builds it once from the Linux
// implementations (LinuxAppServices); a test builds it from a simulated
// desktop and the manual scheduler. Every reference must outlive the app.
#include <functional>
#include <memory>
#include <string>

#include "platform/system/DesktopServices.h"
#include "platform/system/DirectoryWatcher.h"

namespace gp {

class Environment;
class FileEvents;
class MainLoop;
class MediaClock;
class NotificationCenter;
class ProcessTable;
class QueueFactory;
class SystemLog;
class UserDefaults;
class WallClock;

// The app's own identifier: its user-defaults domain, and how it tells itself
// from other applications.
inline constexpr const char* kAppId = "com.glimmerpod.app";

struct AppServices {
  MainLoop& loop;
  const WallClock& wall;
  const MediaClock& media;
  QueueFactory& queues;
  UserDefaults& defaults;
  NotificationCenter& notifications;
  const ProcessTable& processes;
  // The change stream over the data and sessions folders; none when the
  // system refused one (the directory watchers and the timer still refresh).
  FileEvents* fileEvents;
  DirectoryWatcherFactory directoryWatchers;
  DesktopServices desktop;
  const Environment& environment;
  SystemLog& log;
  std::string home;  // the user's home folder
  // Makes a change stream of its own for the scan, which then reads again only
  // the files that changed; none: every scan reads every file.
  std::function<std::unique_ptr<FileEvents>()> makeFileEvents = {};
  // Hands the allocator's free pages back to the system (none: nothing).
  std::function<void()> giveBackFreeMemory = {};
};

}  // namespace gp
