#pragma once
// Which application hosts a session: the outermost known application among
// the ancestors of its process. The walk climbs at most `maxSteps` parents to
// the top of the chain (a process whose parent is 0 or 1); a chain that does
// not end within them, or a parent that cannot be read, gives none.
//
// Where the desktop's top ancestor is the application itself, Linux puts a
// service manager or session leader above it, so the walk takes the highest
// ancestor that the registry knows rather than the last one.
//
// An editor is also recognised from the session's own environment and from
// code-server among its ancestors (EditorEnvironment.h): an editor served to
// a browser runs as `node`, and an editor started from a terminal has that
// terminal above it.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/discovery/EditorEnvironment.h"
#include "app/core/discovery/HostAppRegistry.h"

namespace gp {

class ProcessTable;

class HostAppResolver {
 public:
  static constexpr int kMaxSteps = 8;

  HostAppResolver(const ProcessTable& table, HostAppRegistry registry, int maxSteps = kMaxSteps);

  std::optional<std::string> hostAppDesktopId(std::int32_t claudePid) const;
  // The editor the session's environment names, or code-server among its
  // ancestors; none when neither does, or the environment cannot be read
  // (another user's process).
  std::optional<EditorHost> editorHost(std::int32_t claudePid) const;
  const HostAppRegistry& registry() const { return registry_; }

 private:
  const ProcessTable& table_;
  HostAppRegistry registry_;
  int maxSteps_;
};

}  // namespace gp
