/*
 * Turns tmux's tab-separated listing into panes and clients, picks a client, and builds the
 * command that brings a pane forward on it. The output of listCommand() can go whole to both
 * parsers, since each keeps only lines with its own tag. The small checks at the top serve parsing
 * and command building alike, and no function here runs tmux.
 */
#include "platform/system/TmuxPanes.h"

#include <charconv>

#include "platform/foundation/Text.h"

namespace gp::tmux {

namespace {
// Empty fields are kept so that positions stay fixed: "a\t\tb" gives three, and an empty line
// gives one. The views point into the line and live only as long as its text.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

// "$3", "@1", "%12": the sigil and digits.
bool isId(std::string_view id, char sigil) {
  if (id.size() < 2 || id.front() != sigil) return false;
  for (char c : id.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

// Dots, blanks and dashes are refused, so ".." cannot appear in an accepted path.
bool isDevice(std::string_view tty) {
  if (tty.substr(0, 5) != "/dev/" || tty.size() == 5) return false;
  for (char c : tty.substr(5))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) return false;
  return true;
}

// The whole text must be a number: "12x" fails because parsing stops before the x, though out
// already holds 12 by then. Empty text fails too.
template <typename T>
bool number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> base(const std::optional<std::string>& socket) {
  std::vector<std::string> argv = {"tmux"};
  if (socket) {
    argv.push_back("-S");
    argv.push_back(*socket);
  }
  return argv;
}
}  // namespace

std::vector<TmuxPane> parsePanes(std::string_view output) {
  std::vector<TmuxPane> out;
  for (std::string_view line : text::splitLines(output)) {
    auto f = fields(line);
    if (f.size() != 5 || f[0] != "pane" || !isDevice(f[1]) || !isId(f[2], '$') || !isId(f[3], '@') ||
        !isId(f[4], '%'))
      continue;
    out.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3]), std::string(f[4])});
  }
  return out;
}

std::vector<TmuxClient> parseClients(std::string_view output) {
  std::vector<TmuxClient> out;
  for (std::string_view line : text::splitLines(output)) {
    auto f = fields(line);
    TmuxClient c;
    if (f.size() != 5 || f[0] != "client" || !isDevice(f[1]) || !number(f[2], c.pid) || c.pid <= 0 ||
        !isId(f[3], '$'))
      continue;
    // An unreadable activity does not cost the client its place; it counts as the oldest. The
    // reset matters because number() may have stored a leading part.
    if (!number(f[4], c.activity)) c.activity = 0;
    c.tty = std::string(f[1]);
    c.session = std::string(f[3]);
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<std::string> socketFromVariable(std::string_view value) {
  // Without a comma, find gives npos and the whole value is taken as the path.
  std::string_view path = value.substr(0, value.find(','));
  if (path.size() < 2 || path.front() != '/' || path.find('\n') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return std::nullopt;
  return std::string(path);
}

std::optional<TmuxClient> clientFor(const std::vector<TmuxClient>& clients, const std::string& session) {
  const TmuxClient* best = nullptr;
  bool bestShows = false;
  for (const TmuxClient& c : clients) {
    bool shows = c.session == session;
    // A client showing the session beats one that does not, whatever their activity; between
    // equals the later activity wins, and a tie keeps the earlier entry. For session "$1", clients
    // ("$0", 90), ("$1", 10), ("$1", 20) each replace the one before, and the last is returned.
    if (!best || (shows && !bestShows) || (shows == bestShows && c.activity > best->activity)) {
      best = &c;
      bestShows = shows;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::vector<std::string> listCommand(const std::optional<std::string>& socket) {
  auto argv = base(socket);
  argv.insert(argv.end(), {"list-panes", "-a", "-F", kPaneFormat, ";", "list-clients", "-F", kClientFormat});
  return argv;
}

std::optional<std::vector<std::string>> selectCommand(const std::optional<std::string>& socket,
                                                      const TmuxPane& pane, const TmuxClient& client) {
  // Checked here too, since a caller can fill these structs without the parsers. pane.session is
  // not checked because it never enters the command: switch-client is given the pane id as its
  // target.
  if (!isId(pane.window, '@') || !isId(pane.pane, '%') || !isDevice(client.tty)) return std::nullopt;
  auto argv = base(socket);
  // ";" as an argument of its own separates tmux commands in one run.
  argv.insert(argv.end(), {"select-window", "-t", pane.window, ";", "select-pane", "-t", pane.pane, ";",
                           "switch-client", "-c", client.tty, "-t", pane.pane});
  return argv;
}

}  // namespace gp::tmux
