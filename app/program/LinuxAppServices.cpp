/*
 * Builds the long-lived services as members and hands them out as one AppServices bundle.
 * Construction carries on when the defaults report a load problem or the file-event stream fails,
 * noting each in the problems list.
 */
#include "app/program/LinuxAppServices.h"

#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/Files.h"
#include "platform/system/InotifyDirectoryWatcher.h"

namespace gp {

LinuxAppServices::LinuxAppServices() : home_(files::homeDir()) {
  auto xdg = environment_.get("XDG_CONFIG_HOME");
  // Needs `home_`, already set in the initializer list. An unset XDG_CONFIG_HOME is passed as
  // null, and `xdg` keeps the string alive during the call.
  defaults_ = std::make_unique<JsonFileDefaults>(
      kAppId, JsonFileDefaults::defaultDirectory(xdg ? xdg->c_str() : nullptr, home_));
  if (auto problem = defaults_->loadProblem()) problems_.push_back("defaults: " + *problem);

  if (auto events = InotifyFileEvents::create()) {
    fileEvents_ = std::move(*events);
  } else {
    // `fileEvents_` stays null here, and services() then passes that null on.
    problems_.push_back("file events: " + events.error().message);
  }
}

LinuxAppServices::~LinuxAppServices() = default;

AppServices LinuxAppServices::services(const DesktopServices& desktop) {
  return AppServices{loop_,
                     clock_.wall(),
                     clock_.media(),
                     queues_,
                     *defaults_,
                     notifications_,
                     processes_,
                     fileEvents_.get(),
                     InotifyDirectoryWatcher::factory(),
                     desktop,
                     environment_,
                     log_,
                     home_,
                     [] {
                       // Each call opens a separate event stream, or gives null when that fails.
                       auto events = InotifyFileEvents::create();
                       return events ? std::unique_ptr<FileEvents>(std::move(*events)) : nullptr;
                     },
                     giveBackFreeHeap};
}

}  // namespace gp
