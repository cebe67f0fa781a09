#include "companions/hook/HookRunner.h"

#include <cmath>
#include <cstdio>

#include "companions/hook/EventLine.h"
#include "companions/hook/HookText.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/HookFileNames.h"

namespace gp::hook {
namespace {

using namespace hookfiles;

// A transcript path as Claude Code gives it: absolute, one line, sane length.
bool usablePath(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.size() > 4096) return false;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool isAgentTool(std::string_view tool) { return tool == "Task" || tool == "Agent"; }

}  // namespace

HookRunner::HookRunner(HookInput input, HookFileStore& store, SoundPlayer& sounds)
    : in_(std::move(input)), store_(store), sounds_(sounds) {}

bool HookRunner::isStatusWord(std::string_view word) {
  return word == "working" || word == "done" || word == "needs" || word == "session-start" ||
         word == "session-end";
}

void HookRunner::run() {
  if (!isStatusWord(in_.status)) return;
  // A payload that does not parse still leaves the status word to act on.
  doc_ = JsonDoc::parse(in_.payload);
  if (doc_ && doc_->root().isObject()) p_ = doc_->root();
  if (!store_.prepare()) return;
  tty_ = isSafeFileKey(in_.terminal) ? in_.terminal : std::string();
  rememberTranscript();

  std::string event = payloadString("hook_event_name");
  if (in_.status == "session-start") {
    sessionStarted();
  } else if (in_.status == "session-end") {
    sessionEnded();
  } else if (in_.status == "working") {
    if (event == "UserPromptSubmit") {
      promptSubmitted();
    } else if (event == "PreToolUse") {
      toolStarting();
    } else if (event == "PostToolUse") {
      toolFinished();
    } else if (event == "PostCompact") {
      compactionFinished();
    } else {
      setState("working");
    }
  } else if (in_.status == "done") {
    turnEnded();
  } else {
    needsUser();
  }
  // After the event's own files: a session start clears the one before.
  rememberContextWindow();
}

std::string HookRunner::payloadString(std::string_view key) const {
  auto s = p_[key].string();
  return s ? std::string(*s) : std::string();
}

std::string HookRunner::readTerminalFile(std::string_view prefix) const {
  if (tty_.empty()) return {};
  auto content = store_.read(fileFor(prefix));
  return content ? text::trim(*content) : std::string();
}

void HookRunner::writeTerminalFile(std::string_view prefix, std::string_view content) const {
  if (!tty_.empty()) store_.write(fileFor(prefix), content);
}

void HookRunner::removeTerminalFile(std::string_view prefix) const {
  if (!tty_.empty()) store_.remove(fileFor(prefix));
}

std::string HookRunner::setState(std::string_view word) const {
  if (tty_.empty()) return {};
  std::string previous = readTerminalFile(kState);
  // Written even when unchanged: the file's time marks the latest event.
  store_.write(fileFor(kState), word);
  return previous;
}

void HookRunner::rememberTranscript() const {
  std::string path = payloadString("transcript_path");
  if (tty_.empty() || !usablePath(path)) return;
  if (readTerminalFile(kTranscript) != path) store_.write(fileFor(kTranscript), path);
}

std::string HookRunner::transcriptPath() const {
  std::string path = payloadString("transcript_path");
  if (usablePath(path)) return path;
  path = readTerminalFile(kTranscript);
  return usablePath(path) ? path : std::string();
}

EventLine HookRunner::eventLine(std::string_view event, std::string_view title) const {
  std::string cwd = payloadString("cwd");
  if (cwd.empty() || cwd.front() != '/') cwd = in_.ownCwd;
  EventLine line;
  line.ts = std::isfinite(in_.now) && in_.now > 0 ? static_cast<std::int64_t>(std::floor(in_.now)) : 0;
  line.date = in_.date;
  line.event = std::string(event);
  line.project = projectName(cwd);
  line.title = std::string(title);
  line.tty = tty_;
  if (std::string session = payloadString("session_id"); isSafeFileKey(session)) line.session = std::move(session);
  return line;
}

void HookRunner::appendEvent(std::string_view event, std::string_view title,
                             const std::optional<TurnUsage>& usage) const {
  EventLine line = eventLine(event, title);
  line.usage = usage;
  appendLine(line);
}

void HookRunner::appendLine(const EventLine& line) const { store_.append(kEventsLog, line.toJson()); }

void HookRunner::rememberContextWindow() const {
  // The client names the window of the model it runs (a long-context one
  // included); events that do not carry it leave the last one.
  auto size = p_["context_window"]["context_window_size"].int64();
  if (!size || *size <= 0) return;
  const std::string text = std::to_string(*size);
  if (readTerminalFile(kContextWindow) != text) writeTerminalFile(kContextWindow, text);
}

void HookRunner::sessionStarted() {
  if (tty_.empty()) return;
  const std::string source = payloadString("source");
  // The model as the user picked it: its name tells a long context ("[1m]")
  // where the replies' records do not. A resumed session's start does not
  // name it: the one it had stays.
  if (std::string model = singleLine(payloadString("model"), kModelMax); !model.empty()) {
    writeTerminalFile(kStartModel, model);
  } else if (source != "resume") {
    removeTerminalFile(kStartModel);
  }
  // A compaction goes on in the same conversation: the task, its title and
  // its agents stay, and the session works until the compaction has ended.
  if (source == "compact") {
    setState("working");
    return;
  }
  setState("idle");
  for (std::string_view prefix : {kTitle, kStep, kContext, kContextWindow, kBackground}) removeTerminalFile(prefix);
  clearAgents();
  sessionBegun(source);
  // A resumed session says how large its context is before any reply.
  if (std::int64_t ctx = tokenCount(p_["context_tokens"]); ctx > 0) writeTerminalFile(kContext, std::to_string(ctx));
  if (source == "clear") {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", std::isfinite(in_.now) && in_.now > 0 ? in_.now : 0.0);
    writeTerminalFile(kClearBoundary, buf);
  }
}

void HookRunner::promptSubmitted() {
  std::string prompt = payloadString("prompt");
  if (auto notification = parseTaskNotification(prompt)) {
    agentFollowUp(*notification);
    return;
  }
  setState("working");
  std::string title = taskTitle(prompt);
  if (title.empty()) {
    removeTerminalFile(kTitle);
  } else {
    writeTerminalFile(kTitle, title);
  }
  removeTerminalFile(kStep);
  dropFinishedAgents();
  appendEvent("run", title, std::nullopt);
}

void HookRunner::agentFollowUp(const TaskNotification& notification) {
  // The user's task goes on: its title and agents stay.
  setState("working");
  removeTerminalFile(kStep);
  EventLine run = eventLine("run", readTerminalFile(kTitle));
  run.followUp = "agent";
  appendLine(run);
  agentStopped(notification);
}

void HookRunner::toolStarting() {
  setState("working");
  std::string step = stepText(payloadString("tool_name"), p_["tool_input"]);
  std::string agentId = payloadString("agent_id");
  if (isSafeFileKey(agentId)) {
    stepInsideAgent(agentId);
    return;
  }
  if (step.empty()) {
    removeTerminalFile(kStep);
  } else {
    writeTerminalFile(kStep, step);
  }
  std::string callId = payloadString("tool_use_id");
  if (isAgentTool(payloadString("tool_name")) && isSafeFileKey(callId)) agentCallStarted(callId);
}

void HookRunner::toolFinished() {
  setState("working");
  std::string callId = payloadString("tool_use_id");
  if (isAgentTool(payloadString("tool_name")) && isSafeFileKey(callId)) agentCallFinished(callId);
}

void HookRunner::turnEnded() {
  // What the event itself tells is written first, so the app shows the
  // finished turn at once; only the events log waits for the transcript.
  std::string previous = setState("done");
  removeTerminalFile(kStep);
  if (JsonValue tasks = p_["background_tasks"]; tasks.isArray()) {
    writeBackgroundTasks(tasks);
    if (tasks.size() == 0) endAgentsWithoutBackgroundWork();
  }
  if (previous != "done") sounds_.play(AlertKind::Done);

  std::optional<TurnUsage> usage;
  if (std::string path = transcriptPath(); !path.empty()) {
    FinishedTurnQuery query;
    query.transcript = path;
    query.sinceStopHook = p_["stop_hook_active"].boolean() == true;
    query.marks = {payloadString("last_assistant_message"), payloadString("prompt_id")};
    query.waitSeconds = in_.turnEndWait;
    if (auto turn = readFinishedTurn(query)) usage = std::move(turn->usage);
  }
  std::string title = readTerminalFile(kTitle);
  if (title.empty() && usage && usage->promptFound && !isTaskNotification(usage->prompt)) {
    title = taskTitle(usage->prompt);
  }
  appendEvent("done", title, usage);
  if (usage && usage->contextTokens > 0) writeTerminalFile(kContext, std::to_string(usage->contextTokens));
  countStoppedAgents();
}

void HookRunner::compactionFinished() {
  // One the user asked for (/compact) ran outside any turn: the session is
  // finished again, without a sound or a line of its own. One the client
  // started itself runs inside a turn, which goes on to its Stop.
  if (payloadString("trigger") == "manual") {
    setState("done");
  } else {
    setState("working");
  }
}

void HookRunner::needsUser() {
  // The idle reminder comes a while after a turn ended and a sign-in notice
  // asks nothing: neither means the session is blocked on the user.
  if (payloadString("hook_event_name") == "Notification") {
    std::string type = payloadString("notification_type");
    if (type == "idle_prompt" || type == "auth_success") return;
  }
  std::string previous = setState("needs");
  if (previous != "needs") sounds_.play(AlertKind::Needs);
}

}  // namespace gp::hook
