#pragma once
// Terminals that pick one of their own tabs on request: kitty and WezTerm,
// through their remote-control commands. Each works only where the user
// turned remote control on; a command that fails just means "raise the
// window instead". Values read from other processes go into the argument
// vectors only in a shape that cannot be taken for an option.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

enum class RemoteTerminal { None, Kitty, WezTerm };

// Which one a terminal process is, by its program's name ("kitty",
// "wezterm-gui"); None for the others.
RemoteTerminal remoteTerminalFor(std::string_view programName);

namespace remote {

// kitty: focus the window whose shell is `shellPid`, through the socket the
// shell's KITTY_LISTEN_ON names (kitty only listens where the user said so).
std::optional<std::vector<std::string>> kittyFocusCommand(std::string_view listenOn, pid_t shellPid);
// WezTerm: the panes as JSON, then the one on the terminal device.
std::vector<std::string> wezTermListCommand();
// The pane id on `tty` ("/dev/pts/4") in `wezterm cli list --format json` output.
std::optional<long long> wezTermPaneOn(std::string_view listJson, std::string_view tty);
std::vector<std::string> wezTermActivateCommand(long long paneId);

}  // namespace remote
}  // namespace gp
