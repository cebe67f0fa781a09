#pragma once
// What the hook does for one event. Claude Code runs it with a status word as
// its argument ("working" for UserPromptSubmit, PreToolUse and PostToolUse,
// "done" for Stop, "needs" for Notification and PermissionRequest,
// "session-start" for SessionStart, "session-end" for SessionEnd) and the
// event's JSON on standard input.
//
// Files written, in the data directory, per terminal T (nothing per terminal
// when the session's terminal is unknown):
//   every event with a transcript path: tp-T (when it changed)
//   SessionStart (not after a compaction): state-T "idle"; title-T, step-T,
//     ctx-T, bg-T, agents-T and agent-step-T-* removed; on a clear also
//     clear-boundary-T (seconds since 1970, three decimals)
//   UserPromptSubmit: state-T "working", title-T, step-T removed, finished
//     agents dropped; a "run" line in events.jsonl. A prompt the client
//     wrote when a background agent stopped (TaskNotification.h) keeps
//     title-T and the agents: its "run" line is marked as the agent's
//     follow-up, the agent is marked for counting (AgentLedger.h) and its
//     roster entry takes the notification's token total
//   PreToolUse: state-T "working", step-T; a Task or Agent call adds an
//     agents-T entry; a call made inside an agent writes agent-step-T-<id>
//     instead of step-T
//   PostToolUse: state-T "working"; a Task or Agent result updates agents-T
//     (the agent's id, model, and for one that did not go on, its end)
//   Stop: state-T "done", step-T removed, bg-T and the "done" sound at once;
//     then, once the turn's last reply is in the transcript (waited for, at
//     most turnEndWait seconds), a "done" line in events.jsonl with the
//     turn's tokens and model, and ctx-T; then for each agent that stopped
//     and is not counted yet, an "agent" line with what its own transcript
//     holds since its last count (AgentUsage.h), and its roster entry's model
//   PermissionRequest, Notification (not the idle reminder or a sign-in
//     notice): state-T "needs"; the "needs" sound when the state was another
//   PreCompact ("working"): state-T "working"; SessionStart after a
//     compaction: the same; PostCompact ("working"): state-T "done" after
//     one the user asked for, "working" inside a turn
//   SessionStart also: sessions-T (the session's id; a clear adds it to
//     the ids before); after a resume, carry-T: the tokens the events log
//     holds for the session
//   SessionEnd ("session-end", not on a clear): once the client has written
//     its tally, one "tally" line per model with what the log lacks
//   any event that names the model's context window: ctxwin-T
//
// Event lines are written for a session without a terminal too, without "tty".
#include <optional>
#include <string>
#include <string_view>

#include "companions/hook/AlertSound.h"
#include "companions/hook/FinishedTurn.h"
#include "companions/hook/HookFileStore.h"
#include "companions/hook/EventLine.h"
#include "companions/hook/JsonDoc.h"
#include "companions/hook/TaskNotification.h"
#include "companions/hook/TurnUsage.h"

namespace gp::hook {

// The client writes its tally within a few tens of milliseconds of the
// session's end hooks, before or after them.
inline constexpr double kSessionEndWaitSeconds = 1.5;

struct HookInput {
  std::string status;    // the hook's argument
  std::string payload;   // the event's JSON; empty when there was none or too much
  std::string terminal;  // the session's terminal name, empty when unknown
  std::string ownCwd;    // the hook's own folder, for a payload without "cwd"
  double now = 0;        // seconds since 1970
  std::string date;      // local day of `now`, yyyy-MM-dd
  double turnEndWait = kTurnEndWaitSeconds;  // on Stop, the longest wait for the turn's last reply
  double sessionEndWait = kSessionEndWaitSeconds;  // on SessionEnd, the longest wait for the client's tally
};

class HookRunner {
 public:
  HookRunner(HookInput input, HookFileStore& store, SoundPlayer& sounds);
  HookRunner(const HookRunner&) = delete;  // holds views into its own parsed payload
  HookRunner& operator=(const HookRunner&) = delete;
  void run();

  static bool isStatusWord(std::string_view word);

 private:
  // Event handlers.
  void sessionStarted();
  void promptSubmitted();
  void agentFollowUp(const TaskNotification& notification);
  void toolStarting();
  void toolFinished();
  void turnEnded();
  void needsUser();
  void compactionFinished();
  void rememberContextWindow() const;

  // Client sessions (HookRunnerSessions.cpp).
  std::string sessionId() const;  // the payload's, when safe in a file; else ""
  void sessionBegun(std::string_view source);
  void sessionEnded();

  // Agents roster (HookRunnerAgents.cpp).
  void agentCallStarted(std::string_view callId);
  void agentCallFinished(std::string_view callId);
  void stepInsideAgent(std::string_view agentId);
  void dropFinishedAgents();
  void endAgentsWithoutBackgroundWork();
  void clearAgents();
  void writeBackgroundTasks(JsonValue tasks);
  void agentStopped(const TaskNotification& notification);
  void countStoppedAgents();
  void countAgent(const std::string& transcript, const std::string& id);

  // Per-terminal files; no-ops without a terminal.
  std::string fileFor(std::string_view prefix) const { return std::string(prefix) + tty_; }
  std::string readTerminalFile(std::string_view prefix) const;
  void writeTerminalFile(std::string_view prefix, std::string_view content) const;
  void removeTerminalFile(std::string_view prefix) const;
  std::string setState(std::string_view word) const;  // returns the word it replaced

  void rememberTranscript() const;
  std::string transcriptPath() const;
  EventLine eventLine(std::string_view event, std::string_view title) const;
  void appendEvent(std::string_view event, std::string_view title, const std::optional<TurnUsage>& usage) const;
  void appendLine(const EventLine& line) const;
  std::string payloadString(std::string_view key) const;

  HookInput in_;
  HookFileStore& store_;
  SoundPlayer& sounds_;
  std::optional<JsonDoc> doc_;
  JsonValue p_;   // the payload object, absent when it did not parse
  std::string tty_;
};

}  // namespace gp::hook
