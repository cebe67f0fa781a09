/*
 * Keeps an exit handler for each child process, whether started here or handed in by pid, until
 * reapFinished finds that the child has ended. The map of children is shared between callers and
 * guarded by the mutex.
 */
#include "platform/foundation/ChildReaper.h"

#include "platform/foundation/ChildWait.h"

namespace gp {

Expected<pid_t> ChildReaper::spawn(const std::vector<std::string>& argv,
                                   const std::vector<std::string>* env,
                                   const SpawnOptions& options, ExitHandler onExit) {
  auto pid = gp::spawn(argv, env, options);
  if (pid) track(*pid, std::move(onExit));
  return pid;
}

void ChildReaper::track(pid_t pid, ExitHandler onExit) {
  if (pid <= 0) return;
  std::lock_guard lock(mutex_);
  // Tracking a pid again replaces its handler.
  children_[pid] = std::move(onExit);
}

std::size_t ChildReaper::reapFinished() {
  // Results are gathered under the lock and handlers run after it is released, so a handler may
  // itself call spawn or track.
  std::vector<std::pair<pid_t, int>> exited;
  std::vector<ExitHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    for (auto it = children_.begin(); it != children_.end();) {
      const auto o = detail::reapIfExited(it->first);
      if (o.exited) {
        exited.emplace_back(it->first, exitCodeFromWaitStatus(o.status));
        handlers.push_back(std::move(it->second));
        it = children_.erase(it);
      } else if (o.error != 0) {
        // Dropped without calling its handler, and not counted in the result.
        it = children_.erase(it);  // not (or no longer) our child
      } else {
        ++it;
      }
    }
  }
  for (std::size_t i = 0; i < exited.size(); ++i) {
    if (handlers[i]) handlers[i](exited[i].first, exited[i].second);
  }
  return exited.size();
}

std::size_t ChildReaper::trackedCount() const {
  std::lock_guard lock(mutex_);
  return children_.size();
}

bool ChildReaper::isTracked(pid_t pid) const {
  std::lock_guard lock(mutex_);
  return children_.count(pid) != 0;
}

}  // namespace gp
