#pragma once
// File events for tests: the test says which directories exist and posts the
// events; drain() delivers them as the real source would (one batch, merged
// per path, only for directories being watched).
#include <set>

#include "platform/system/EventSignal.h"
#include "platform/system/FileEvents.h"

namespace gp {

class FakeFileEvents : public FileEvents {
 public:
  // Directories are taken to exist unless marked missing.
  void setMissing(const std::string& directory, bool missing);
  // The directory at this path is another one now, and no event said so
  // (deleted while held, or replaced): the next rearm() finds it.
  void replace(const std::string& directory);
  // Queues events for the next drain().
  void post(std::vector<FileEvent> events);
  void post(std::string path, std::uint32_t flags) { post({FileEvent{std::move(path), flags}}); }
  std::vector<std::string> watched() const;  // armed directories
  bool hasHandler() const { return static_cast<bool>(handler_); }

  WatchReport watch(const std::vector<std::string>& directories, Handler handler) override;
  WatchReport rearm() override;
  void stop() override;
  std::vector<std::string> missing() const override;
  int fd() const override { return signal_.fd(); }
  void drain() override;

 private:
  struct Root {
    std::string path;
    bool armed = false;
  };
  bool delivers(const FileEvent& e) const;

  std::set<std::string> absent_;
  std::set<std::string> replaced_;
  std::vector<Root> roots_;
  std::vector<FileEvent> pending_;
  Handler handler_;
  EventSignal signal_;
};

}  // namespace gp
