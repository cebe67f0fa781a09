#pragma once
// File events from Linux inotify. Main thread only (the thread that drains).
#include <cstdint>
#include <memory>

#include "platform/foundation/Expected.h"
#include "platform/system/FileEvents.h"
#include "platform/system/InotifyReader.h"

namespace gp {

class InotifyFileEvents : public FileEvents {
 public:
  // Fails only when the system refuses an inotify instance.
  static Expected<std::unique_ptr<InotifyFileEvents>> create();

  WatchReport watch(const std::vector<std::string>& directories, Handler handler) override;
  WatchReport rearm() override;
  void stop() override;
  std::vector<std::string> missing() const override;
  int fd() const override { return reader_.fd(); }
  void drain() override;

 private:
  struct Root {
    std::string path;
    int wd = -1;  // -1 while missing
    // The directory the watch is on, as armed: a path that names another one
    // now was deleted or replaced.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
  };

  explicit InotifyFileEvents(InotifyReader reader) : reader_(std::move(reader)) {}
  bool arm(Root& root);
  // Whether the root's path still names the directory its watch is on.
  static bool stillThere(const Root& root);
  // Forgets a root's watch; the kernel watch goes only when no other root
  // (the same directory under another name) still uses it.
  void disarm(Root& root, bool removeKernelWatch);
  void translate(const InotifyReader::Event& e, std::vector<FileEvent>& out);

  InotifyReader reader_;
  std::vector<Root> roots_;
  Handler handler_;
};

}  // namespace gp
