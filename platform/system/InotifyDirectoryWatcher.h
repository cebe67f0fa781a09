#pragma once
// A directory watcher on its own inotify instance. Main thread only.
#include "platform/system/DirectoryWatcher.h"
#include "platform/system/InotifyReader.h"

namespace gp {

class InotifyDirectoryWatcher : public DirectoryWatcher {
 public:
  // Fails only when the system refuses an inotify instance; a missing
  // directory gives a watcher in the Missing state.
  static Expected<std::unique_ptr<InotifyDirectoryWatcher>> create(std::string path, Handler handler);
  static DirectoryWatcherFactory factory();

  const std::string& path() const override { return path_; }
  State state() const override { return wd_ >= 0 ? State::Watching : State::Missing; }
  Expected<void> rearm() override;
  int fd() const override { return reader_.fd(); }
  void drain() override;

 private:
  InotifyDirectoryWatcher(InotifyReader reader, std::string path, Handler handler);

  InotifyReader reader_;
  std::string path_;
  Handler handler_;
  int wd_ = -1;
};

}  // namespace gp
