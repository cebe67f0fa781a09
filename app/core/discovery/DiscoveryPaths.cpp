/*
 * Builds every path by joining names to the given home folder, without looking at the disk;
 * eventsLog is joined to dataDir, which therefore has to be set before it.
 */
#include "app/core/discovery/DiscoveryPaths.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/HookFileNames.h"

namespace gp {

DiscoveryPaths DiscoveryPaths::underHome(const std::string& home) {
  DiscoveryPaths p;
  p.dataDir = files::joinPath(home, std::string(hookfiles::kDataDir));
  p.sessionsDir = files::joinPath(home, ".claude/sessions");
  p.claudeJson = files::joinPath(home, ".claude.json");
  p.claudeSettings = files::joinPath(home, ".claude/settings.json");
  p.eventsLog = files::joinPath(p.dataDir, std::string(hookfiles::kEventsLog));
  return p;
}

}  // namespace gp
