#pragma once
// The app's services on Linux, built once by the program's entry: the real
// run loop and clocks, a thread per serial queue, user defaults in JSON
// files under the XDG config folder, /proc for processes, inotify for file
// events and the system log; the desktop's services come from the desktop
// integration the program starts. The thread that builds it is the main
// thread.
#include <memory>
#include <optional>
#include <string>

#include "app/core/AppServices.h"
#include "platform/foundation/JsonFileDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SyslogSystemLog.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/SystemEnvironment.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/system/InotifyFileEvents.h"
#include "platform/system/ProcTable.h"

namespace gp {

class LinuxAppServices {
 public:
  LinuxAppServices();
  ~LinuxAppServices();
  LinuxAppServices(const LinuxAppServices&) = delete;
  LinuxAppServices& operator=(const LinuxAppServices&) = delete;

  // Every service, with the desktop's from its integration.
  AppServices services(const DesktopServices& desktop);

  RunLoop& loop() { return loop_; }
  SystemLog& log() { return log_; }
  const Environment& environment() const { return environment_; }
  UserDefaults& defaults() { return *defaults_; }
  NotificationCenter& notifications() { return notifications_; }
  const WallClock& wallClock() const { return clock_.wall(); }
  const MediaClock& mediaClock() const { return clock_.media(); }
  const std::string& home() const { return home_; }
  const ProcessTable& processes() const { return processes_; }
  // What went wrong while building, one line each, for the log: the
  // defaults file, the file-event stream.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  SystemClock clock_;
  RunLoop loop_{clock_.media()};
  SystemEnvironment environment_;
  SyslogSystemLog log_;
  std::string home_;
  ThreadQueueFactory queues_;
  std::unique_ptr<JsonFileDefaults> defaults_;
  NotificationCenter notifications_{loop_};
  ProcTable processes_;
  std::unique_ptr<InotifyFileEvents> fileEvents_;
  std::vector<std::string> problems_;
};

}  // namespace gp
