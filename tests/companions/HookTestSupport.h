#pragma once
// Helpers for the status hook's tests: temporary folders, fixture payloads and
// running the built hook under a real pseudo-terminal.
#include "tests/support/TempDir.h"
#include <string>
#include <vector>

namespace gp::hooktest {

using TempDir = gp::test::TempDir;

void writeFile(const std::string& path, const std::string& content);  // makes parent folders
void appendFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);                       // empty when missing
bool exists(const std::string& path);
std::vector<std::string> listDir(const std::string& path);          // sorted, no . and ..
std::vector<std::string> lines(const std::string& text);            // split at line feeds

// A fixture payload by event name, e.g. "PreToolUse".
std::string fixturePayload(const std::string& event);
std::string fixtureTranscript();
// A file of the captured run of a prompt that launched a background agent
// (claude-code/background-agent/), e.g. "09-Stop.json" or "transcript.jsonl".
std::string agentFixture(const std::string& name);

// The fixture transcript cut where Claude Code starts the Stop hook: before
// the turn's final reply, which it writes a moment later.
struct TranscriptAtStop {
  std::string before;
  std::string rest;
};
TranscriptAtStop fixtureTranscriptAtStop();

std::string hookBinary();  // the built glimmerpod-hook

struct HookRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

struct HookLaunch {
  std::string program;              // what `sh -c` runs (the hook or its wrapper)
  std::vector<std::string> args;    // the hook's arguments
  std::string payload;              // fed on standard input
  std::vector<std::string> env;     // the whole environment
  bool onTerminal = true;           // the session process has a pseudo-terminal
  std::string terminal;             // that terminal's path ("/dev/pts/5"); empty: a new one per run
};

// A pseudo-terminal kept open for several runs, so that they all belong to
// one terminal as the events of one session do.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  const std::string& path() const { return path_; }  // "/dev/pts/5"
  std::string name() const;                           // "pts5", as the hook names it

 private:
  int master_ = -1;
  std::string path_;
};

// Runs `program` the way Claude Code runs a hook: a session process (with
// a pseudo-terminal as its controlling terminal when asked) starts, in a new
// session without a terminal, `sh -c` that runs the program with the payload
// on standard input. `terminalName` receives the pseudo-terminal's name as the
// hook should find it ("pts5"), empty without one.
HookRun runAsHook(const HookLaunch& launch, std::string* terminalName = nullptr);

}  // namespace gp::hooktest
