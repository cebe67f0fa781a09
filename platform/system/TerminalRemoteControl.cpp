/*
 * Maps a program name to a terminal kind and builds argument vectors for that terminal's command
 * line; nothing is run here. For WezTerm the caller lists the panes, has wezTermPaneOn search the
 * output, then activates the id it returns. kitty needs one command, which finds the window by the
 * shell's pid.
 */
#include "platform/system/TerminalRemoteControl.h"

#include "platform/foundation/Json.h"

namespace gp {

RemoteTerminal remoteTerminalFor(std::string_view programName) {
  if (programName == "kitty") return RemoteTerminal::Kitty;
  if (programName == "wezterm-gui" || programName == "wezterm") return RemoteTerminal::WezTerm;
  return RemoteTerminal::None;
}

namespace remote {

std::optional<std::vector<std::string>> kittyFocusCommand(std::string_view listenOn, pid_t shellPid) {
  // "unix:/path", "unix:@name" or "tcp:host:port", on one line.
  bool known = listenOn.substr(0, 5) == "unix:" || listenOn.substr(0, 4) == "tcp:";
  // An empty listenOn has neither prefix, so it ends here as well.
  if (!known || shellPid <= 0 || listenOn.find('\n') != std::string_view::npos) return std::nullopt;
  return std::vector<std::string>{"kitty", "@", "--to", std::string(listenOn), "focus-window", "--match",
                                  "pid:" + std::to_string(shellPid)};
}

std::vector<std::string> wezTermListCommand() { return {"wezterm", "cli", "list", "--format", "json"}; }

std::optional<long long> wezTermPaneOn(std::string_view listJson, std::string_view tty) {
  auto parsed = json::parse(listJson);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  for (const auto& pane : *parsed) {
    if (!pane.is_object()) continue;
    auto name = pane.find("tty_name");
    auto id = pane.find("pane_id");
    // The types are checked before get<>() because it throws on a mismatch; a pane of another
    // shape is skipped and the search goes on.
    if (name == pane.end() || id == pane.end() || !name->is_string() || !id->is_number_integer()) continue;
    if (name->get<std::string>() == tty && id->get<long long>() >= 0) return id->get<long long>();
  }
  return std::nullopt;
}

std::vector<std::string> wezTermActivateCommand(long long paneId) {
  return {"wezterm", "cli", "activate-pane", "--pane-id", std::to_string(paneId)};
}

}  // namespace remote
}  // namespace gp
