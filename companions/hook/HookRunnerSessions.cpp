// A client session's beginning and end: which sessions a terminal's process
// has had, what a resumed one spent before, and at the end the calls the
// turns did not count (SessionTally.h).
#include <algorithm>

#include "companions/hook/HookRunner.h"
#include "companions/hook/HookText.h"
#include "companions/hook/SessionTally.h"
#include "platform/foundation/HookFileNames.h"
#include "platform/foundation/Text.h"

namespace gp::hook {
namespace {

using namespace hookfiles;

constexpr std::size_t kSessionsCap = 64 * 1024;

}  // namespace

std::string HookRunner::sessionId() const {
  std::string id = payloadString("session_id");
  return isSafeFileKey(id) ? id : std::string();
}

void HookRunner::sessionBegun(std::string_view source) {
  const std::string id = sessionId();
  removeTerminalFile(kCarried);
  if (id.empty()) {
    removeTerminalFile(kSessions);
    return;
  }
  // A clear starts another session in the same process, whose tally goes on.
  std::string known = source == "clear" ? readTerminalFile(kSessions) : std::string();
  if (!known.empty()) known += '\n';
  writeTerminalFile(kSessions, known + id + "\n");
  if (source != "resume") return;
  // What the session spent before this process, so its row shows the whole.
  ModelCounts logged;
  if (!store_.readLines(kEventsLog, [&](std::string_view lines) { addLoggedSessionUsage(lines, id, logged); })) return;
  TokenCounts before;
  for (const auto& [model, counts] : logged) before.add(counts);
  if (before.total() > 0) writeTerminalFile(kCarried, std::to_string(before.total()));
}

void HookRunner::sessionEnded() {
  // A clear ends a session but not the process, whose tally goes on; the
  // process's own end settles every session it had.
  if (payloadString("reason") == "clear" || tty_.empty()) return;
  const std::string id = sessionId();
  const std::string transcript = transcriptPath();
  if (id.empty() || transcript.empty()) return;
  // Only a process whose start this hook saw wrote every line of its
  // sessions with their ids; the lines of one started before are unknown.
  const std::vector<std::string> sessions = text::splitLines(store_.read(fileFor(kSessions), kSessionsCap).value_or(""));
  if (std::find(sessions.begin(), sessions.end(), id) == sessions.end()) return;
  auto tally = readClientTally(transcript, id, in_.sessionEndWait);
  if (!tally) return;

  // A log that cannot be read says nothing of what was counted.
  ModelCounts logged;
  const bool read = store_.readLines(kEventsLog, [&](std::string_view lines) {
    for (const std::string& session : sessions) addLoggedSessionUsage(lines, session, logged);
  });
  if (!read) return;
  for (const auto& [model, counts] : uncountedUsage(*tally, logged)) {
    EventLine line = eventLine("tally", "");
    line.callsKnown = false;
    line.usage = TurnUsage{};
    line.usage->inputTokens = counts.in;
    line.usage->outputTokens = counts.out;
    line.usage->cacheWriteTokens = counts.cacheW;
    line.usage->cacheReadTokens = counts.cacheR;
    line.usage->model = model;
    appendLine(line);
  }
}

}  // namespace gp::hook
