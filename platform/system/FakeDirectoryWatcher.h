#pragma once
// A directory watcher for tests: the test says whether the directory exists
// and posts changes; drain() delivers them.
#include "platform/system/DirectoryWatcher.h"
#include "platform/system/EventSignal.h"

namespace gp {

class FakeDirectoryWatcher : public DirectoryWatcher {
 public:
  FakeDirectoryWatcher(std::string path, Handler handler, bool exists = true);

  // What the next rearm() finds.
  void setExists(bool exists) { exists_ = exists; }
  // Queues changes for the next drain(); a Delete or Rename leaves the watcher
  // missing once delivered. Ignored while missing, as nothing is watched.
  void post(std::uint32_t changes);
  int rearmCalls() const { return rearmCalls_; }

  const std::string& path() const override { return path_; }
  State state() const override { return watching_ ? State::Watching : State::Missing; }
  Expected<void> rearm() override;
  int fd() const override { return signal_.fd(); }
  void drain() override;

 private:
  std::string path_;
  Handler handler_;
  bool exists_;
  bool watching_;
  std::uint32_t pending_ = 0;
  int rearmCalls_ = 0;
  EventSignal signal_;
};

}  // namespace gp
