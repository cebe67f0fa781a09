#pragma once
// The names of the files the status hook keeps in the data folder
// (~/.claude/glimmerpod), shared by the hook that writes them and the app
// that reads them. Per-terminal files are a prefix followed by the terminal's
// device name ("state-pts3"); an agent's step file adds "-" and the agent's id.
#include <string>
#include <string_view>

namespace gp::hookfiles {

// The data folder, relative to the home directory.
inline constexpr std::string_view kDataDir = ".claude/glimmerpod";

// Per-terminal files.
inline constexpr std::string_view kState = "state-";                  // status word; its time: when it began
inline constexpr std::string_view kTitle = "title-";                  // task title
inline constexpr std::string_view kStep = "step-";                    // current step
inline constexpr std::string_view kBackground = "bg-";                // one line per background task
inline constexpr std::string_view kAgents = "agents-";                // agents roster, one JSON object a line
inline constexpr std::string_view kAgentStep = "agent-step-";         // + tty + "-" + agent id
inline constexpr std::string_view kTranscript = "tp-";                // transcript path
inline constexpr std::string_view kContext = "ctx-";                  // context tokens
inline constexpr std::string_view kContextWindow = "ctxwin-";         // the model's context window, tokens
inline constexpr std::string_view kStartModel = "model-";             // the model the session started with
inline constexpr std::string_view kClearBoundary = "clear-boundary-"; // seconds since 1970
inline constexpr std::string_view kSessions = "sessions-";            // the client's session ids of this process, a line each
inline constexpr std::string_view kCarried = "carry-";                // tokens a resumed session spent before

// Shared files.
inline constexpr std::string_view kEventsLog = "events.jsonl";
inline constexpr std::string_view kSoundDone = "sound-done";
inline constexpr std::string_view kSoundNeeds = "sound-needs";
inline constexpr std::string_view kSoundVolume = "sound-volume";
inline constexpr std::string_view kAgentLedger = "agent-usage-counted";  // agents' transcript bytes counted

// "state-pts3" for (kState, "pts3").
inline std::string terminalFile(std::string_view prefix, std::string_view tty) {
  std::string name(prefix);
  name += tty;
  return name;
}

// "agent-step-pts3-a1" for ("pts3", "a1").
inline std::string agentStepFile(std::string_view tty, std::string_view agentId) {
  std::string name = terminalFile(kAgentStep, tty);
  name += '-';
  name += agentId;
  return name;
}

}  // namespace gp::hookfiles
