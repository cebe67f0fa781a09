/*
 * Carries out a script by recognising its text, not by interpreting it: run() cuts the terminal
 * name out, hands it to the jump and turns the result into a note. A script without a name and a
 * failed jump both come back as errors.
 */
#include "platform/system/TerminalScriptRunner.h"

#include <cerrno>

namespace gp {

std::optional<std::string> terminalNameInJumpScript(std::string_view script) {
  // The selecting line of the tab script ("t") and of the session script ("s").
  for (std::string_view head : {"if tty of t is \"/dev/", "if tty of s is \"/dev/"}) {
    size_t at = script.find(head);
    if (at == std::string_view::npos) continue;
    size_t start = at + head.size();
    size_t end = script.find("\" then", start);
    // A head without its closing part ends the search: the second head is not tried.
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(script.substr(start, end - start));
  }
  return std::nullopt;
}

std::string jumpNote(const TerminalJumpResult& result) {
  if (result.via == TerminalJumpResult::Via::TmuxPane && result.window == 0)
    return "tmux pane " + result.pane + ": no window shows it → nothing raised";
  return result.note;
}

Expected<std::string> TerminalScriptRunner::run(const std::string& script) {
  auto name = terminalNameInJumpScript(script);
  if (!name) return makeError("this desktop runs no scripts but the terminal jump", ENOSYS);
  auto jumped = jump_.jump(*name);
  if (!jumped) return jumped.error();
  return jumpNote(*jumped);
}

}  // namespace gp
