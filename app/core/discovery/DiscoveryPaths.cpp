#include "app/core/discovery/DiscoveryPaths.h"

#include "platform/foundation/Files.h"

namespace gp {

DiscoveryPaths DiscoveryPaths::underHome(const std::string& home) {
  DiscoveryPaths p;
  p.dataDir = files::joinPath(home, ".claude/glimmerpod");
  p.sessionsDir = files::joinPath(home, ".claude/sessions");
  p.claudeJson = files::joinPath(home, ".claude.json");
  p.eventsLog = files::joinPath(p.dataDir, "events.jsonl");
  return p;
}

}  // namespace gp
