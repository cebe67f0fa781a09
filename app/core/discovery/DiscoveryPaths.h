#pragma once
// The files and folders discovery reads, fixed when the app starts.
#include <string>

namespace gp {

struct DiscoveryPaths {
  std::string dataDir;      // ~/.claude/glimmerpod: hook files and the events log
  std::string sessionsDir;  // ~/.claude/sessions: Claude Code's per-process files
  std::string claudeJson;   // ~/.claude.json
  std::string claudeSettings;  // ~/.claude/settings.json: the user's settings of Claude Code
  std::string eventsLog;    // dataDir/events.jsonl

  static DiscoveryPaths underHome(const std::string& home);
};

}  // namespace gp
