/*
 * Reads what is known of one terminal's session from files named by prefix and terminal. The
 * single-value readers go through trimmedText or wholeNumber, which build the name with path() and
 * fetch the content with text(), the one way to the shared WatchedFiles. backgroundAgents joins
 * three sources: the roster's JSON lines, the transcript reader for context sizes and a step file
 * per running agent. No reader keeps a result in this class, and no order of calls is needed.
 */
#include "app/core/discovery/HookFiles.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "app/core/discovery/FileValues.h"
#include "app/core/discovery/TranscriptReader.h"
#include "app/core/discovery/WatchedFiles.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/HookFileNames.h"

namespace gp {
namespace {

using namespace hookfiles;

// The type is checked first because get<std::string>() throws on a value of another type.
std::string stringField(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or unusable time reads 0, which backgroundAgents takes for "not set": an agent without
// a usable end counts as still running.
double timeField(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return 0;
  double v = json::toDouble(*it).value_or(0);
  return std::isfinite(v) ? v : 0;
}

// Cut towards zero; counts beyond 64 bits, negative ones and non-numbers read 0.
std::int64_t tokenField(const nlohmann::json& obj, const char* key) {
  // Whatever toInt64 accepts is used without a detour through double, which would lose precision
  // above 2^53. Other numbers are cut, as 1234.9 to 1234.
  auto it = obj.find(key);
  if (it == obj.end()) return 0;
  if (auto i = json::toInt64(*it)) return *i > 0 ? *i : 0;
  auto d = json::toDouble(*it);
  if (!d || !std::isfinite(*d) || *d <= 0) return 0;
  double cut = std::trunc(*d);
  // As a double this constant rounds up to 2^63, the first value too large for 64 bits, so the
  // test needs >=; casting such a value would be undefined behaviour.
  if (cut >= 9223372036854775807.0) return 0;
  return static_cast<std::int64_t>(cut);
}

}  // namespace

// Members are initialised in the order the header declares them, and this relies on it: dataDir_
// is filled before ownFiles_ reads it, and ownFiles_ exists before files_ binds to it. Reordering
// the declarations would break both.
HookFiles::HookFiles(std::string dataDir, TranscriptReader& transcripts, WatchedFiles* files)
    : dataDir_(std::move(dataDir)),
      transcripts_(transcripts),
      ownFiles_(files ? nullptr
                      : std::make_unique<WatchedFiles>(std::vector<WatchedFiles::Folder>{{dataDir_}}, nullptr)),
      files_(files ? *files : *ownFiles_) {}

// Defined here because the header only declares WatchedFiles, and destroying ownFiles_ needs the
// complete type.
HookFiles::~HookFiles() = default;

const std::optional<std::string>& HookFiles::text(const std::string& path) const {
  return files_.get(path).text;
}

std::string HookFiles::path(std::string_view prefix, const std::string& tty) const {
  if (tty.empty()) return {};
  return files::joinPath(dataDir_, terminalFile(prefix, tty));
}

std::string HookFiles::terminalOfFile(std::string_view name) {
  // Terminal names have no "-", so an agent's step file ends the name at one.
  if (name.starts_with("agent-step-")) {
    // 11 is the length of "agent-step-". From "agent-step-pts3-a1" this leaves "pts3-a1", whose
    // dash at 4 ends the terminal's name; without a dash, or with nothing before it, no terminal
    // is named.
    std::string_view rest = name.substr(11);
    std::size_t dash = rest.find('-');
    return dash == std::string_view::npos || dash == 0 ? std::string() : std::string(rest.substr(0, dash));
  }
  for (std::string_view prefix : {"state-", "title-", "step-", "bg-", "agents-", "tp-", "ctx-", "clear-boundary-"}) {
    if (name.size() > prefix.size() && name.starts_with(prefix)) return std::string(name.substr(prefix.size()));
  }
  return {};
}

std::string HookFiles::trimmedText(std::string_view prefix, const std::string& tty) const {
  if (tty.empty()) return {};
  const auto& data = text(path(prefix, tty));
  return data ? text::trim(*data) : std::string();
}

SessionStatus HookFiles::sessionStatus(const std::string& tty) const {
  // Only the four words the hook writes count; the overlays are never read
  // from a file.
  switch (statusOrIdle(trimmedText(kState, tty))) {
    case SessionStatus::needs: return SessionStatus::needs;
    case SessionStatus::working: return SessionStatus::working;
    case SessionStatus::paused: return SessionStatus::paused;
    case SessionStatus::done: return SessionStatus::done;
    default: return SessionStatus::idle;
  }
}

std::string HookFiles::sessionTitle(const std::string& tty) const {
  return trimmedText(kTitle, tty);
}

std::string HookFiles::sessionStep(const std::string& tty) const {
  return trimmedText(kStep, tty);
}

// A positive roster count settles the answer without touching the file. Otherwise lines are
// counted without comparing them, so a repeated line counts twice.
std::int64_t HookFiles::backgroundAgentCount(const std::string& tty, std::int64_t roster) const {
  if (roster > 0) return roster;
  if (tty.empty()) return 0;
  const auto& data = text(path(kBackground, tty));
  if (!data) return 0;
  std::int64_t count = 0;
  for (const std::string& line : text::splitLines(*data)) {
    // Lines are already split at every break, so trim leaves only blanks to remove.
    if (!text::trim(line).empty()) ++count;
  }
  return count;
}

// Each line stands alone: one that is no JSON object or has no id is dropped and the rest are
// kept. Agents with the same id are not merged. ctxLimit is copied unchanged to each agent.
std::vector<AgentInfo> HookFiles::backgroundAgents(const std::string& tty,
                                                   std::int64_t ctxLimit) const {
  std::vector<AgentInfo> agents;
  if (tty.empty()) return agents;
  const auto& roster = text(path(kAgents, tty));
  if (!roster) return agents;
  std::string parent = trimmedText(kTranscript, tty);
  for (const std::string& line : text::splitLines(*roster)) {
    auto parsed = json::parse(line);  // a half-written last line fails here and is skipped
    if (!parsed || !parsed->is_object()) continue;
    const nlohmann::json& obj = *parsed;
    AgentInfo agent;
    agent.id = stringField(obj, "id");
    if (agent.id.empty()) continue;
    agent.type = stringField(obj, "type");
    agent.desc = stringField(obj, "desc");
    agent.start = timeField(obj, "start");
    agent.end = timeField(obj, "end");
    agent.tokens = tokenField(obj, "tokens");
    agent.model = stringField(obj, "model");
    // The id names files; one that could leave its folder names none.
    bool usableId = TranscriptReader::isSafeAgentId(agent.id);
    agent.ctxTokens = usableId ? transcripts_.agentCtxTokens(parent, agent.id) : 0;
    // Only a running agent's step file is read; an ended one keeps an empty step even if its file
    // is still there.
    if (agent.end <= 0 && usableId) {
      const auto& step = text(files::joinPath(dataDir_, agentStepFile(tty, agent.id)));
      agent.step = step ? text::trim(*step) : std::string();
    }
    agent.ctxLimit = ctxLimit;
    agents.push_back(std::move(agent));
  }
  return agents;
}

double HookFiles::stateMTime(const std::string& tty) const {
  if (tty.empty()) return 0;
  return files_.get(path(kState, tty)).mtime;
}

// A sign is kept, so "-5" gives -5: carriedTokens raises that to 0, while contextTokens and
// contextWindow pass it on.
std::int64_t HookFiles::wholeNumber(std::string_view prefix, const std::string& tty) const {
  if (tty.empty()) return 0;
  const auto& data = text(path(prefix, tty));
  return data ? filevalues::parseInt64(text::trim(*data)).value_or(0) : 0;
}

std::int64_t HookFiles::contextTokens(const std::string& tty) const { return wholeNumber(kContext, tty); }

std::int64_t HookFiles::contextWindow(const std::string& tty) const { return wholeNumber(kContextWindow, tty); }

std::string HookFiles::startModel(const std::string& tty) const { return trimmedText(kStartModel, tty); }

std::int64_t HookFiles::carriedTokens(const std::string& tty) const {
  return std::max<std::int64_t>(0, wholeNumber(kCarried, tty));
}

// Parsed as a decimal, unlike the token counts, so a fraction is kept: "12.5" gives 12.5, where
// wholeNumber would give 0.
double HookFiles::clearBoundary(const std::string& tty) const {
  if (tty.empty()) return 0;
  const auto& data = text(path(kClearBoundary, tty));
  return data ? filevalues::parseDecimal(text::trim(*data)).value_or(0) : 0;
}

}  // namespace gp
