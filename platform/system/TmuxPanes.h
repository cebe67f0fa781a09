#pragma once
// What tmux says about its panes and clients, and the commands that bring a
// pane forward, as argument vectors. Ids from tmux go into those vectors only
// when they have tmux's own shape ("$3", "@1", "%12"), so nothing read from
// its output can turn into an option.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

struct TmuxPane {
  std::string tty;      // "/dev/pts/5"
  std::string session;  // "$0"
  std::string window;   // "@1"
  std::string pane;     // "%3"
  bool operator==(const TmuxPane&) const = default;
};

struct TmuxClient {
  std::string tty;  // the terminal the client runs on
  pid_t pid = 0;
  std::string session;  // the session it shows
  long long activity = 0;  // seconds since 1970 of its last input
  bool operator==(const TmuxClient&) const = default;
};

namespace tmux {

// The -F formats whose lines the parsers read; one run lists both, each
// line tagged with what it describes.
inline constexpr const char* kPaneFormat = "pane\t#{pane_tty}\t#{session_id}\t#{window_id}\t#{pane_id}";
inline constexpr const char* kClientFormat = "client\t#{client_tty}\t#{client_pid}\t#{session_id}\t#{client_activity}";

// Lines without the tag or the format's shape are skipped.
std::vector<TmuxPane> parsePanes(std::string_view output);
std::vector<TmuxClient> parseClients(std::string_view output);

// The server's socket from a process's TMUX variable ("/tmp/tmux-1000/default,4242,0");
// none unless it names an absolute path.
std::optional<std::string> socketFromVariable(std::string_view value);

// The client to switch: among those showing the session the one used last,
// else the one used last of all; none without clients.
std::optional<TmuxClient> clientFor(const std::vector<TmuxClient>& clients, const std::string& session);

// `tmux [-S socket] list-panes -a -F … ; list-clients -F …`: every pane and
// client in one run.
std::vector<std::string> listCommand(const std::optional<std::string>& socket);
// One tmux run: select the pane's window and the pane, then show its session
// on the client. None when an id does not have tmux's shape.
std::optional<std::vector<std::string>> selectCommand(const std::optional<std::string>& socket,
                                                      const TmuxPane& pane, const TmuxClient& client);

}  // namespace tmux
}  // namespace gp
