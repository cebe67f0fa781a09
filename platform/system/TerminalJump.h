#pragma once
// Brings the terminal a session runs on to the front, on a desktop whose
// terminals know nothing of us, given the terminal's name ("pts3"):
//
// 1. a tmux pane (a process on the terminal names its server in TMUX): its
//    window and pane are selected and the client that shows its session
//    (else the one used last) switched to it, then the terminal window that
//    client runs in is raised;
// 2. otherwise the terminal program above the session's shell (the first
//    ancestor that owns a window): kitty and WezTerm are asked to pick the
//    tab through their remote control, where the user enabled it, also when
//    no window of theirs is in the list (then nothing else is raised);
//    GNOME Terminal and Konsole pick the tab through their services on the
//    session bus (TerminalTabService), which also say the title its window
//    shows now;
// 3. and its window is raised, switching to its desktop first. Terminals
//    without such a command get their window raised only. Where one process
//    owns several windows (GNOME Terminal, Konsole, xfce4-terminal, foot's
//    server), the window raised is the one whose title shows the tab: the
//    title the tab service named, else (no title, or two windows showing it)
//    a mark the terminal shows for a moment (TerminalTitleMarker, or the tab
//    service where it marks tabs itself), before or after the terminal's own
//    title; the process's front window only when neither tells one window.
//
// Every helper runs from an argument vector with a time-out that kills it,
// and nothing runs for a name that is not plain. Blocks the calling thread
// for as long as the helpers take; any thread.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class CommandRunner;
class ProcessTable;
class Spaces;
class TerminalTabService;
class TerminalTitleMarker;
class WindowList;
class Workspace;
struct TerminalHostWindow;
struct TerminalTabRequest;

struct TerminalJumpServices {
  const ProcessTable& processes;
  const WindowList& windows;
  Workspace& workspace;
  Spaces& spaces;
  CommandRunner& commands;
  // Terminals that pick their own tab over a service; none by default.
  std::vector<std::shared_ptr<TerminalTabService>> tabServices = {};
  // Marks a terminal's title to tell its window among its process's others;
  // none (the default) marks nothing: only a real desktop's jump may write
  // to a terminal.
  TerminalTitleMarker* titles = nullptr;
  // How long a window may take to show a title it was given, in seconds.
  double titleWait = 0.6;
};

struct TerminalJumpResult {
  enum class Via {
    TmuxPane,
    RemoteControl,  // kitty, WezTerm
    TabService,     // GNOME Terminal, Konsole
    WindowTitle,    // one of a process's windows, told by a title mark
    WindowOnly,
  };
  Via via = Via::WindowOnly;
  std::uint32_t window = 0;  // the window raised; 0 when none was found (a tmux client without one,
                             // a terminal reached by its remote control only)
  pid_t terminalPid = 0;     // the process owning it
  std::string pane;          // the tmux pane ("%3") when via a pane
  // Why the window raised may not show the terminal's tab (a tab service
  // that did not answer, windows no title tells apart); empty otherwise.
  std::string note;
};

class TerminalJump {
 public:
  static constexpr double kCommandTimeout = 2.0;

  explicit TerminalJump(TerminalJumpServices services) : s_(services) {}

  // Fails (EINVAL) for a name that is not plain, and when neither a pane nor
  // a window belongs to the terminal.
  Expected<TerminalJumpResult> jump(std::string_view terminalName);
  // The window showing the terminal now, found as jump() finds it but
  // changing nothing: no pane selected, no tab picked, nothing raised. Fails
  // as jump() does.
  Expected<TerminalJumpResult> locate(std::string_view terminalName);
  // Whether window `window` shows the terminal now: the terminal program's
  // window, for a tmux pane the window of a client that shows its session.
  // Where that process owns several windows, only the one that shows a mark
  // on the terminal (as jump() tells them apart; nothing is picked or
  // raised) does; false when none can be told (no marker given).
  bool shows(std::string_view terminalName, std::uint32_t window);

 private:
  Expected<TerminalJumpResult> reach(std::string_view terminalName, bool bringForward);
  bool tryTmux(const std::string& device, const std::string& socket, bool bringForward,
               TerminalJumpResult& result);
  bool tryRemote(const std::string& program, const std::string& device, pid_t shell, const std::string& listenOn);
  // Picks the tab through a service that speaks to the host's program:
  // false when none does or it failed; else the window showing the tab in
  // `result` (0 when the program presented it itself and no title tells it).
  bool tryTabService(const TerminalHostWindow& host, const std::string& device, const std::vector<pid_t>& onTerminal,
                     TerminalJumpResult& result);
  // The window of `pid` that shows a mark on the terminal, when `pid` owns
  // several windows and a marker is given: shown through the tab service
  // that picked the tab where it can, else written to the device.
  std::optional<std::uint32_t> tryTitleMark(pid_t pid, const std::string& device,
                                            TerminalTabService* service = nullptr,
                                            const TerminalTabRequest* request = nullptr);
  // The one window of `pid` showing `title` (a title mark when `mark`),
  // waiting up to titleWait for it.
  std::optional<std::uint32_t> windowShowing(pid_t pid, const std::string& title, bool mark = false);
  Expected<void> raise(std::uint32_t window);
  // Whether `window` is the one the terminal program above `onTerminal`
  // (the processes on `device`, the shell first) shows it in.
  bool hostShows(std::uint32_t window, const std::string& device, const std::vector<pid_t>& onTerminal);

  TerminalJumpServices s_;
};

}  // namespace gp
