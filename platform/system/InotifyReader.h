#pragma once
// One non-blocking inotify instance: adds and removes watches and reads the
// queued events. Shared by the file-event stream and the directory watcher.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class InotifyReader {
 public:
  struct Event {
    int wd = -1;
    std::uint32_t mask = 0;
    std::uint32_t cookie = 0;
    std::string name;  // entry name inside the watched directory, or empty
  };

  static Expected<InotifyReader> open();
  InotifyReader(InotifyReader&& other) noexcept;
  InotifyReader& operator=(InotifyReader&& other) noexcept;
  InotifyReader(const InotifyReader&) = delete;
  InotifyReader& operator=(const InotifyReader&) = delete;
  ~InotifyReader();

  int fd() const { return fd_; }
  Expected<int> addWatch(const std::string& path, std::uint32_t mask);
  void removeWatch(int wd);
  // Everything queued now; returns at once when nothing is. Reads a bounded
  // amount per call so a flood cannot hold the caller; the rest stays queued
  // and keeps the descriptor readable.
  std::vector<Event> readAvailable();

 private:
  explicit InotifyReader(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace gp
