/*
 * Maps a running process to an application's identifier. desktopIdOf gathers up to three clues
 * from the process table (executable path, first argument, command name) and hands them to lookup,
 * which tries them from the most to the least reliable against two maps, one keyed by full path
 * and one by bare name. The maps change only through add and remove, and lookups leave them as
 * they are.
 */
#include "app/core/discovery/HostAppRegistry.h"

#include "app/core/model/EditorApp.h"
#include "app/core/model/TerminalApp.h"
#include "platform/system/ProcessTable.h"
#include "platform/foundation/Files.h"

namespace gp {
// The editors keep identifiers of their own, while all terminals and multiplexers share one, so a
// caller can't tell kitty from tmux by the result.
HostAppRegistry HostAppRegistry::linuxDefaults() {
  HostAppRegistry r;
  const std::string vscode(rawValue(EditorApp::vscode));
  for (const char* name : {"code", "code-insiders", "code-oss", "codium", "vscodium"}) {
    r.add(name, vscode);
  }
  r.add("cursor", std::string(rawValue(EditorApp::cursor)));
  r.add("windsurf", std::string(rawValue(EditorApp::windsurf)));
  const std::string terminal(rawValue(TerminalApp::terminal));
  for (const char* name :
       {"gnome-terminal-server", "gnome-terminal", "kgx", "ptyxis", "ptyxis-agent", "konsole",
        "xterm", "uxterm", "kitty", "alacritty", "wezterm", "wezterm-gui", "foot", "footclient",
        "ghostty", "xfce4-terminal", "mate-terminal", "lxterminal", "qterminal", "tilix",
        "terminator", "terminology", "sakura", "guake", "tilda", "urxvt", "rxvt", "st",
        "contour", "rio", "blackbox", "tmux", "screen"}) {
    r.add(name, terminal);
  }
  return r;
}

void HostAppRegistry::add(std::string executable, std::string desktopId) {
  if (executable.empty()) return;
  // The leading slash alone picks the map. Adding the same key again replaces its identifier.
  auto& map = executable.front() == '/' ? byPath_ : byName_;
  map[std::move(executable)] = std::move(desktopId);
}

// The key must be spelled as it was added: removing "code" leaves an entry for "/usr/bin/code" in
// place.
void HostAppRegistry::remove(const std::string& executable) {
  byPath_.erase(executable);
  byName_.erase(executable);
}

std::optional<std::string> HostAppRegistry::byName(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  // The maps' std::less<> comparator lets find take a string_view without building a string.
  auto it = byName_.find(name);
  if (it == byName_.end()) return std::nullopt;
  return it->second;
}

// An exact path wins over a name, so an entry for "/opt/x/code" can give that one program another
// identifier than "code" has.
std::optional<std::string> HostAppRegistry::lookup(std::string_view executablePath,
                                                   std::string_view argv0,
                                                   std::string_view command) const {
  if (!executablePath.empty()) {
    if (auto it = byPath_.find(executablePath); it != byPath_.end()) return it->second;
    if (auto id = byName(files::baseName(executablePath))) return id;
  }
  // Another user's executable may be unreadable; the first argument and the
  // command name are the fallbacks (a process may also have renamed itself,
  // as "tmux: server" does, which only its executable still shows).
  if (auto id = byName(files::baseName(argv0))) return id;
  return byName(command);
}

std::optional<std::string> HostAppRegistry::desktopIdOf(const ProcessTable& table, pid_t pid) const {
  if (empty() || pid <= 0) return std::nullopt;
  // A clue that can't be read stays empty and the others still count; the process may end between
  // these calls.
  std::string exe = table.executablePath(pid).valueOr({});
  // A deleted executable (an update replaced it) keeps its path with a suffix.
  constexpr std::string_view deleted = " (deleted)";
  // "/usr/bin/kitty (deleted)" becomes "/usr/bin/kitty", whose last component is then found by
  // name.
  if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0) {
    exe.resize(exe.size() - deleted.size());
  }
  std::string argv0;
  if (auto args = table.arguments(pid); args && !args->empty()) argv0 = std::move(args->front());
  std::string command;
  if (auto info = table.info(pid)) command = std::move(info->command);
  return lookup(exe, argv0, command);
}

}  // namespace gp
