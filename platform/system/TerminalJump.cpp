#include "platform/system/TerminalJump.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/system/CommandRunner.h"
#include "platform/system/ProcessTable.h"
#include "platform/system/Spaces.h"
#include "platform/system/TerminalDevice.h"
#include "platform/system/TerminalHost.h"
#include "platform/system/TerminalRemoteControl.h"
#include "platform/system/TerminalTabService.h"
#include "platform/system/TerminalTitleMarker.h"
#include "platform/system/TerminalWindowTitles.h"
#include "platform/system/TmuxPanes.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

namespace {
// The helper's standard output when it ran and succeeded.
std::optional<std::string> output(CommandRunner& commands, const std::vector<std::string>& argv) {
  auto ran = commands.run(argv, TerminalJump::kCommandTimeout);
  if (!ran || ran->timedOut || ran->exitCode != 0) return std::nullopt;
  return std::move(ran->out);
}
}  // namespace

Expected<TerminalJumpResult> TerminalJump::jump(std::string_view terminalName) {
  return reach(terminalName, true);
}

Expected<TerminalJumpResult> TerminalJump::locate(std::string_view terminalName) {
  return reach(terminalName, false);
}

Expected<TerminalJumpResult> TerminalJump::reach(std::string_view terminalName, bool bringForward) {
  auto device = terminalDevicePath(terminalName);
  if (!device) return makeError("not a plain terminal name: \"" + std::string(terminalName) + "\"", EINVAL);
  const std::string name(terminalName);
  std::vector<pid_t> onTerminal = terminalhost::processesOn(s_.processes, name);

  TerminalJumpResult result;
  if (auto variable = terminalhost::environmentValue(s_.processes, onTerminal, "TMUX")) {
    if (auto socket = tmux::socketFromVariable(*variable);
        socket && tryTmux(*device, *socket, bringForward, result)) {
      if (bringForward && result.window) (void)raise(result.window);
      return result;
    }
  }

  if (onTerminal.empty()) return makeError("no process runs on " + *device, ESRCH);
  std::vector<WindowInfo> windows = s_.windows.windows(WindowList::Option::All);
  auto host = terminalhost::hostWindow(s_.processes, windows, onTerminal.front());
  auto listenOn = terminalhost::environmentValue(s_.processes, onTerminal, "KITTY_LISTEN_ON");
  if (!host) {
    // A terminal whose window the list does not hold (a native one on a
    // Wayland desktop whose windows we cannot list) may still pick its tab
    // and come forward through its remote control.
    auto remote = terminalhost::programAbove(s_.processes, onTerminal.front(), [](const std::string& program) {
      return remoteTerminalFor(program) != RemoteTerminal::None;
    });
    if (bringForward && remote && tryRemote(remote->program, *device, onTerminal.front(), listenOn.value_or(""))) {
      result.via = TerminalJumpResult::Via::RemoteControl;
      result.terminalPid = remote->pid;
      return result;
    }
    return makeError("no window shows " + *device, ESRCH);
  }
  result.window = host->window.number;
  result.terminalPid = host->pid;
  if (!bringForward) return result;
  if (tryRemote(host->program, *device, onTerminal.front(), listenOn.value_or(""))) {
    result.via = TerminalJumpResult::Via::RemoteControl;
  } else if (tryTabService(*host, *device, onTerminal, result)) {
    if (!result.window) return result;  // the terminal brought it forward itself
  } else if (auto marked = tryTitleMark(host->pid, *device)) {
    result.via = TerminalJumpResult::Via::WindowTitle;
    result.window = *marked;
  } else if (s_.titles && terminaltitles::ordinaryWindows(s_.windows.windows(WindowList::Option::All), host->pid) > 1) {
    result.note += (result.note.empty() ? "" : "; ") + std::string("no window of ") + host->program +
                   " showed the terminal's title mark → its front window raised";
  }
  if (auto raised = raise(result.window); !raised) return raised.error();
  return result;
}

bool TerminalJump::shows(std::string_view terminalName, std::uint32_t window) {
  auto device = terminalDevicePath(terminalName);
  if (!device || window == 0) return false;
  const std::vector<pid_t> onTerminal = terminalhost::processesOn(s_.processes, std::string(terminalName));
  if (auto variable = terminalhost::environmentValue(s_.processes, onTerminal, "TMUX")) {
    auto socket = tmux::socketFromVariable(*variable);
    auto listed = socket ? output(s_.commands, tmux::listCommand(*socket)) : std::nullopt;
    const std::vector<TmuxPane> panes = listed ? tmux::parsePanes(*listed) : std::vector<TmuxPane>{};
    auto pane = std::find_if(panes.begin(), panes.end(), [&](const TmuxPane& p) { return p.tty == *device; });
    if (pane != panes.end()) {
      // A pane shows in the windows of the clients on its session.
      for (const TmuxClient& client : tmux::parseClients(*listed)) {
        if (client.session != pane->session || client.tty.rfind("/dev/", 0) != 0) continue;
        std::string name = client.tty.substr(5);
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        if (!isPlainTerminalName(name)) continue;
        const std::vector<pid_t> onClient = terminalhost::processesOn(s_.processes, name);
        if (!onClient.empty() && hostShows(window, client.tty, onClient)) return true;
      }
      return false;
    }
  }
  return !onTerminal.empty() && hostShows(window, *device, onTerminal);
}

bool TerminalJump::hostShows(std::uint32_t window, const std::string& device, const std::vector<pid_t>& onTerminal) {
  const std::vector<WindowInfo> windows = s_.windows.windows(WindowList::Option::All);
  auto listed = std::find_if(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.number == window; });
  if (listed == windows.end()) return false;
  auto host = terminalhost::hostWindow(s_.processes, windows, onTerminal.front());
  if (!host || host->pid != listed->ownerPid) return false;
  if (terminaltitles::ordinaryWindows(windows, host->pid) < 2) return true;
  // One of the process's windows: the one that shows a mark on the terminal,
  // through the terminal's service where it marks tabs itself.
  TerminalTabService* service = nullptr;
  for (const auto& s : s_.tabServices)
    if (s && s->handles(host->program)) {
      service = s.get();
      break;
    }
  const TerminalTabRequest request{s_.processes, host->pid, host->program, device, onTerminal};
  return tryTitleMark(host->pid, device, service, &request) == window;
}

bool TerminalJump::tryTmux(const std::string& device, const std::string& socket, bool bringForward,
                           TerminalJumpResult& result) {
  auto listed = output(s_.commands, tmux::listCommand(socket));
  if (!listed) return false;
  auto panes = tmux::parsePanes(*listed);
  auto pane = std::find_if(panes.begin(), panes.end(), [&](const TmuxPane& p) { return p.tty == device; });
  if (pane == panes.end()) return false;
  auto client = tmux::clientFor(tmux::parseClients(*listed), pane->session);
  result.via = TerminalJumpResult::Via::TmuxPane;
  result.pane = pane->pane;
  if (!client) return true;  // a detached session: nothing shows it
  if (bringForward) {
    auto select = tmux::selectCommand(socket, *pane, *client);
    if (!select || !output(s_.commands, *select)) return true;
  }
  auto host = terminalhost::hostWindow(s_.processes, s_.windows.windows(WindowList::Option::All), client->pid);
  if (host) {
    result.window = host->window.number;
    result.terminalPid = host->pid;
  }
  return true;
}

bool TerminalJump::tryRemote(const std::string& program, const std::string& device, pid_t shell,
                             const std::string& listenOn) {
  switch (remoteTerminalFor(program)) {
    case RemoteTerminal::Kitty: {
      auto focus = remote::kittyFocusCommand(listenOn, shell);
      return focus && output(s_.commands, *focus);
    }
    case RemoteTerminal::WezTerm: {
      auto list = output(s_.commands, remote::wezTermListCommand());
      auto pane = list ? remote::wezTermPaneOn(*list, device) : std::nullopt;
      return pane && output(s_.commands, remote::wezTermActivateCommand(*pane));
    }
    case RemoteTerminal::None: return false;
  }
  return false;
}

bool TerminalJump::tryTabService(const TerminalHostWindow& host, const std::string& device,
                                 const std::vector<pid_t>& onTerminal, TerminalJumpResult& result) {
  for (const auto& service : s_.tabServices) {
    if (!service || !service->handles(host.program)) continue;
    const TerminalTabRequest request{s_.processes, host.pid, host.program, device, onTerminal};
    auto picked = service->pick(request);
    if (!picked) {
      result.note = host.program + " did not pick the tab: " + picked.error().message;
      return false;
    }
    result.via = TerminalJumpResult::Via::TabService;
    if (auto shown = windowShowing(host.pid, picked->title)) {
      result.window = *shown;
    } else if (auto only = terminaltitles::onlyWindow(s_.windows.windows(WindowList::Option::All), host.pid)) {
      // The tab is in it whatever it is titled. Raised by us even when the
      // terminal presented it: a compositor that guards the focus (GNOME
      // Shell 48) gives it none for a request that came over the bus.
      result.window = only->number;
      result.note = host.program + " picked the tab; its only window shows another title → that window raised";
    } else if (auto marked = tryTitleMark(host.pid, device, service.get(), &request)) {
      // Several windows show that title (two windows of one folder): the
      // tab, current now, shows a mark its window alone shows.
      result.window = *marked;
    } else if (picked->presented) {
      result.window = 0;
      result.note = host.program + " picked the tab; no single window shows its title → the terminal presents it";
    } else {
      result.note = host.program + " picked the tab; no single window shows its title → its front window raised";
    }
    return true;
  }
  return false;
}

std::optional<std::uint32_t> TerminalJump::tryTitleMark(pid_t pid, const std::string& device,
                                                        TerminalTabService* service,
                                                        const TerminalTabRequest* request) {
  if (!s_.titles || terminaltitles::ordinaryWindows(s_.windows.windows(WindowList::Option::All), pid) < 2)
    return std::nullopt;
  // Names the device, in case a terminal that keeps no title stack leaves it
  // showing until its program sets a title again.
  const std::string mark = "glimmerpod \xe2\x86\x92 " + device.substr(5);
  // A terminal's own service marks the tab where it shows no title a
  // program sets (Konsole); others show what the device is sent.
  if (service && request) {
    if (auto undo = service->markTab(*request, mark)) {
      auto found = windowShowing(pid, mark, true);
      (*undo)();
      return found;
    }
  }
  if (!s_.titles->show(device, mark)) return std::nullopt;
  auto found = windowShowing(pid, mark, true);
  s_.titles->restore(device);
  return found;
}

std::optional<std::uint32_t> TerminalJump::windowShowing(pid_t pid, const std::string& title, bool mark) {
  if (title.empty()) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(s_.titleWait);
  for (;;) {
    const std::vector<WindowInfo> windows = s_.windows.windows(WindowList::Option::All);
    if (auto w = mark ? terminaltitles::windowShowingMark(windows, pid, title)
                      : terminaltitles::windowShowing(windows, pid, title))
      return w->number;
    // Two windows showing one tab title (two windows of one folder) go on
    // showing it: only a mark tells them apart.
    if (!mark && terminaltitles::countShowing(windows, pid, title) > 1) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Expected<void> TerminalJump::raise(std::uint32_t window) {
  // The window's desktop first, when it is not the one shown.
  auto display = s_.spaces.displayForWindow(window);
  auto spaces = s_.spaces.spacesForWindow(window);
  auto all = s_.spaces.managedDisplaySpaces();
  if (display && spaces && all && !spaces->empty()) {
    for (const DisplaySpaces& d : *all) {
      if (d.displayIdentifier != *display || !d.currentSpace) continue;
      if (std::find(spaces->begin(), spaces->end(), d.currentSpace->id) == spaces->end())
        (void)s_.spaces.setCurrentSpace(*display, spaces->front());
    }
  }
  return s_.workspace.raiseWindow(window);
}

}  // namespace gp
