/*
 * Brings up the three terminals one after another and gives up at the first step that fails. The
 * terminals are launched through the caller's ProcessGroups, while the tmux server is reached over
 * the object's own socket and ended by the destructor, also when the start fails halfway. Steps
 * that finish in the background are polled for: the server's bus name before a GNOME window is
 * asked for, tmux's client before the object is returned.
 */
#include "tests/wayland/SessionTerminals.h"

#include <cerrno>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "tests/support/PollUntil.h"

namespace gp::wayland::test {
namespace {

// Whether `name` has an owner on the bus `env` names.
bool owned(const std::vector<std::string>& env, const std::string& name) {
  auto ran = run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                 &env, 5);
  // A bus call that could not run or failed counts as no owner, so the caller just polls again.
  return ran && ran->exitCode == 0 && ran->out.find("boolean true") != std::string::npos;
}

Error failure(const std::string& what) { return Error{what, EIO}; }

}  // namespace

Expected<std::unique_ptr<SessionTerminals>> SessionTerminals::start(const ProgramOnDesktop& program,
                                                                    ProcessGroups& children,
                                                                    const std::vector<std::string>& env,
                                                                    const std::string& folder,
                                                                    const NativeTerminal& native) {
  std::unique_ptr<SessionTerminals> t(new SessionTerminals());
  t->env_ = env;
  t->env_.push_back("SHELL=/bin/sh");
  t->env_.push_back("NO_AT_BRIDGE=1");
  t->socket_ = files::joinPath(folder, "tmux.sock");

  // The native terminal's complaints go to a file of the folder, for a
  // failure's message.
  const std::string terminalLog = files::joinPath(folder, "terminal.log");
  const auto inNative = [&](const std::vector<std::string>& command) {
    // The shell takes the log as $0 and the terminal's words as $@: for foot it runs foot followed
    // by the command, with stderr appended to the log. exec puts the terminal in the shell's
    // place, so the pid stays that of the process launched.
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$@\" 2>>\"$0\"", terminalLog};
    argv.insert(argv.end(), native.argv.begin(), native.argv.end());
    argv.insert(argv.end(), command.begin(), command.end());
    auto withNative = t->env_;
    withNative.insert(withNative.end(), native.env.begin(), native.env.end());
    return children.launch(argv, withNative);
  };
  if ((t->native_ = inNative(program.sessionCommand("in-" + native.name))) <= 0)
    return failure(native.name + " did not start");

  // GNOME Terminal's windows all belong to its server; the client asks it for
  // a window running the session and ends.
  if ((t->gnomeTerminal_ = children.launch({helperPath("gnome-terminal-server")}, t->env_)) <= 0)
    return failure("gnome-terminal-server did not start");
  if (!gp::test::pollUntil([&] { return owned(t->env_, "org.gnome.Terminal"); }, 20))
    return failure("gnome-terminal-server never came on the bus");
  std::vector<std::string> argv = {"gnome-terminal", "--window", "--"};
  for (const std::string& word : program.sessionCommand("in-gnome-terminal")) argv.push_back(word);
  auto client = run(argv, &t->env_, 20);
  if (!client || client->exitCode != 0) return failure("gnome-terminal could not open a window");

  // tmux: a first pane, the session's beside it, the first one selected.
  if (t->tmux({"new-session", "-d", "-s", "gp", "-x", "100", "-y", "30", "sleep", "600"}).empty() &&
      t->tmux({"list-sessions"}).empty())
    return failure("tmux did not start");
  // -d leaves the first pane selected; -P with -F prints the new pane's id, such as %1, which is
  // how pane_ is learnt.
  argv = {"split-window", "-d", "-P", "-F", "#{pane_id}", "-t", "gp:0"};
  for (const std::string& word : program.sessionCommand("in-tmux")) argv.push_back(word);
  t->pane_ = t->tmux(argv);
  if (t->pane_.empty()) return failure("tmux did not split its window");
  t->tmuxTerminal_ = inNative({"tmux", "-S", t->socket_, "attach", "-t", "gp"});
  if (t->tmuxTerminal_ <= 0) return failure("the " + native.name + " for tmux did not start");
  // An empty answer means either no client yet or a failed command; both are asked again.
  if (!gp::test::pollUntil([&] { return !t->tmux({"list-clients"}).empty(); }, 20))
    return failure("tmux's client in " + native.name +
                   " never attached; the terminal said: " + files::readFile(terminalLog, 4096).valueOr(""));
  return t;
}

SessionTerminals::~SessionTerminals() {
  if (!socket_.empty()) (void)tmux({"kill-server"});
}

std::string SessionTerminals::tmux(std::vector<std::string> args) const {
  // The socket of its own keeps these commands away from a tmux server the user runs, and
  // /dev/null as configuration keeps their settings out.
  args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  auto ran = run(args, &env_, 10);
  // Failure and silent success both come back empty, which is why start asks list-sessions after a
  // new-session that printed nothing.
  if (!ran || ran->exitCode != 0) return {};
  std::string out = ran->out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string SessionTerminals::selectedPane() const { return tmux({"display", "-p", "-t", "gp:0", "#{pane_id}"}); }

}  // namespace gp::wayland::test
