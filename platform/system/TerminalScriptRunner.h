#pragma once
// The script runner of a desktop without a scripting language: it knows the
// jump code's two terminal scripts (select the tab, or the session, whose
// tty is "/dev/<name>", and bring it forward) and carries them out with a
// TerminalJump. Every other script fails with ENOSYS. The terminal name is
// checked to be plain before anything runs.
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/ScriptRunner.h"
#include "platform/system/TerminalJump.h"

namespace gp {

// The terminal name a jump script selects by ("pts3" from
// `if tty of t is "/dev/pts3" then`), whatever it holds; none when the
// script is no such script.
std::optional<std::string> terminalNameInJumpScript(std::string_view script);

// What the jump's log line should add: empty when the terminal came
// forward, else why nothing was raised (a tmux pane that no window we can
// raise shows) or why the window raised may not show the tab (the result's
// note).
std::string jumpNote(const TerminalJumpResult& result);

class TerminalScriptRunner final : public ScriptRunner {
 public:
  explicit TerminalScriptRunner(TerminalJumpServices services) : jump_(services) {}
  // An empty result when the terminal came forward, else jumpNote's text.
  Expected<std::string> run(const std::string& script) override;

 private:
  TerminalJump jump_;
};

}  // namespace gp
