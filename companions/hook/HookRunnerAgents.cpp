// The agents roster and the background-task list of a terminal; the rules of
// when entries come and go are in AgentRoster.h.
#include <cmath>

#include "companions/hook/AgentLedger.h"
#include "companions/hook/AgentRoster.h"
#include "companions/hook/AgentUsage.h"
#include "companions/hook/HookRunner.h"
#include "companions/hook/HookText.h"
#include "platform/foundation/HookFileNames.h"

namespace gp::hook {
namespace {

using hookfiles::agentStepFile;
using hookfiles::kAgentLedger;
using hookfiles::kAgents;
using hookfiles::kBackground;
using hookfiles::kTitle;

constexpr std::size_t kRosterCap = 1024 * 1024;
constexpr std::size_t kLedgerCap = 64 * 1024;
// Most pending agents one Stop counts.
constexpr std::size_t kMaxAgentsCounted = 16;

std::int64_t wholeSeconds(double t) { return std::isfinite(t) && t > 0 ? static_cast<std::int64_t>(t) : 0; }

// The agent's tokens as its result reports them: the total when given, else
// the sum of its usage counts.
std::int64_t agentTokens(JsonValue response) {
  if (std::int64_t total = tokenCount(response["totalTokens"]); total > 0) return total;
  JsonValue usage = response["usage"];
  return tokenCount(usage["input_tokens"]) + tokenCount(usage["output_tokens"]) +
         tokenCount(usage["cache_creation_input_tokens"]) + tokenCount(usage["cache_read_input_tokens"]);
}

// A short line for one background task, whatever shape the element has.
std::string taskLine(JsonValue task) {
  if (auto s = task.string()) {
    std::string line = singleLine(*s, kStepMax);
    if (!line.empty()) return line;
  }
  for (std::string_view key : {"description", "command", "id", "type", "name"}) {
    if (auto s = task[key].string()) {
      std::string line = singleLine(*s, kStepMax);
      if (!line.empty()) return line;
    }
  }
  return "background task";
}

// Read-modify-write of the roster under the directory lock; `change` returns
// whether it changed anything.
template <typename Change>
void editRoster(const HookFileStore& store, const std::string& name, Change change) {
  HookFileStore::Lock lock(store);
  auto text = store.read(name, kRosterCap);
  AgentRoster roster = AgentRoster::parse(text ? *text : std::string());
  if (!change(roster)) return;
  if (roster.empty()) {
    store.remove(name);
  } else {
    store.write(name, roster.serialize());
  }
}

// The ledger is replaced whole on each change: a read alone needs no lock.
AgentLedger readLedger(const HookFileStore& store) {
  auto text = store.read(kAgentLedger, kLedgerCap);
  return AgentLedger::parse(text ? *text : std::string());
}

}  // namespace

void HookRunner::agentCallStarted(std::string_view callId) {
  if (tty_.empty()) return;
  JsonValue input = p_["tool_input"];
  AgentEntry entry;
  entry.id = std::string(callId);
  entry.type = singleLine(input["subagent_type"].string().value_or(""), kToolNameMax);
  entry.desc = singleLine(input["description"].string().value_or(""), kStepMax);
  entry.start = wholeSeconds(in_.now);
  entry.model = singleLine(input["model"].string().value_or(""), kToolNameMax);
  editRoster(store_, fileFor(kAgents), [&](AgentRoster& roster) {
    roster.start(std::move(entry));
    return true;
  });
}

void HookRunner::agentCallFinished(std::string_view callId) {
  if (tty_.empty()) return;
  JsonValue response = p_["tool_response"];
  std::string agentId(response["agentId"].string().value_or(""));
  if (!isSafeFileKey(agentId)) agentId.clear();
  bool goesOn = response["isAsync"].boolean() == true || response["status"].string() == "async_launched";
  std::int64_t tokens = agentTokens(response);
  std::int64_t end = wholeSeconds(in_.now);
  std::string model = singleLine(response["resolvedModel"].string().value_or(""), kToolNameMax);
  editRoster(store_, fileFor(kAgents), [&](AgentRoster& roster) {
    if (goesOn) {
      bool renamed = roster.rename(callId, agentId);
      return roster.describe(renamed ? std::string_view(agentId) : callId, std::nullopt, model) || renamed;
    }
    // The entry may already carry the agent's id, taken from its own tool calls.
    return roster.finish(callId, end, tokens, agentId) || (!agentId.empty() && roster.finish(agentId, end, tokens, ""));
  });
  if (!goesOn) {
    store_.remove(agentStepFile(tty_, callId));
    if (!agentId.empty()) store_.remove(agentStepFile(tty_, agentId));
  }
}

void HookRunner::stepInsideAgent(std::string_view agentId) {
  if (tty_.empty()) return;
  bool known = false;
  std::string agentType(payloadString("agent_type"));
  editRoster(store_, fileFor(kAgents), [&](AgentRoster& roster) {
    if (roster.find(agentId) != nullptr) {
      known = true;
      return false;
    }
    known = roster.adopt(agentId, agentType).has_value();
    return known;
  });
  if (!known) return;
  std::string step = stepText(payloadString("tool_name"), p_["tool_input"]);
  std::string name = agentStepFile(tty_, agentId);
  if (step.empty()) {
    store_.remove(name);
  } else {
    store_.write(name, step);
  }
}

void HookRunner::dropFinishedAgents() {
  if (tty_.empty()) return;
  editRoster(store_, fileFor(kAgents), [](AgentRoster& roster) {
    std::size_t before = roster.entries().size();
    roster.dropFinished();
    return roster.entries().size() != before;
  });
}

void HookRunner::endAgentsWithoutBackgroundWork() {
  if (tty_.empty()) return;
  std::vector<std::string> ended;
  editRoster(store_, fileFor(kAgents), [&](AgentRoster& roster) {
    ended = roster.finishRunning(wholeSeconds(in_.now));
    return !ended.empty();
  });
  for (const auto& id : ended) store_.remove(agentStepFile(tty_, id));
}

void HookRunner::clearAgents() {
  HookFileStore::Lock lock(store_);
  store_.remove(fileFor(kAgents));
  for (const auto& name : store_.namesWithPrefix(agentStepFile(tty_, ""))) store_.remove(name);
}

void HookRunner::writeBackgroundTasks(JsonValue tasks) {
  if (tty_.empty()) return;
  std::string lines;
  for (JsonValue task : tasks.children()) lines += taskLine(task) + "\n";
  if (lines.empty()) {
    removeTerminalFile(kBackground);
  } else {
    writeTerminalFile(kBackground, lines);
  }
}

void HookRunner::agentStopped(const TaskNotification& notification) {
  const std::string& id = notification.agentId;
  if (id.empty()) return;
  {
    HookFileStore::Lock lock(store_);
    AgentLedger ledger = readLedger(store_);
    ledger.markPending(id);
    store_.write(kAgentLedger, ledger.serialize());
  }
  if (tty_.empty() || !notification.tokens) return;
  editRoster(store_, fileFor(kAgents),
             [&](AgentRoster& roster) { return roster.describe(id, notification.tokens, ""); });
}

void HookRunner::countStoppedAgents() {
  std::string transcript = transcriptPath();
  if (transcript.empty()) return;
  for (const std::string& id : readLedger(store_).pending(kMaxAgentsCounted)) countAgent(transcript, id);
}

void HookRunner::countAgent(const std::string& transcript, const std::string& id) {
  // The transcript is read outside the lock; the count is kept only when no
  // other run recorded one for this agent meanwhile. An agent of another
  // session has no transcript under this one's folder and stays pending.
  std::uint64_t from = readLedger(store_).counted(id);
  std::optional<AgentUsage> spent = readAgentUsage(transcript, id, from);
  if (!spent) return;
  {
    HookFileStore::Lock lock(store_);
    AgentLedger ledger = readLedger(store_);
    if (ledger.counted(id) != from) return;
    ledger.set(id, spent->end);
    store_.write(kAgentLedger, ledger.serialize());
  }

  std::string rosterModel;
  if (!tty_.empty()) {
    editRoster(store_, fileFor(kAgents), [&](AgentRoster& roster) {
      const AgentEntry* entry = roster.find(id);
      if (entry == nullptr) return false;
      rosterModel = entry->model;
      // The notification's total when it gave one, else what the transcript holds.
      std::optional<std::int64_t> tokens;
      if (entry->tokens == 0) tokens = totalTokens(spent->usage);
      return roster.describe(id, tokens, spent->usage.model);
    });
  }
  if (spent->usage.apiCalls == 0) return;
  EventLine line = eventLine("agent", readTerminalFile(kTitle));
  line.usage = std::move(spent->usage);
  if (line.usage->model.empty() && rosterModel.starts_with("claude-")) line.usage->model = rosterModel;
  line.agentId = id;
  appendLine(line);
}

}  // namespace gp::hook
