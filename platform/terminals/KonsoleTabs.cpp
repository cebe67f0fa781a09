#include "platform/terminals/KonsoleTabs.h"

#include <algorithm>
#include <cerrno>

#include "platform/system/TerminalHost.h"

namespace gp::terminals {

namespace {

constexpr const char* kSession = "org.kde.konsole.Session";
constexpr const char* kWindow = "org.kde.konsole.Window";
// Session::title's role for the title shown in the tab and the window.
constexpr std::int32_t kDisplayedTitle = 1;

bool isNumber(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Expected<TerminalTabPick> KonsoleTabs::pick(const TerminalTabRequest& request) {
  if (request.onTerminal.empty()) return makeError("no shell on " + request.device, ESRCH);
  const std::string service = "org.kde.konsole-" + std::to_string(request.terminalPid);
  auto owner = bus_->ownerPid(service);
  if (!owner) return owner.error();
  if (*owner != request.terminalPid)
    return makeError(service + " belongs to process " + std::to_string(*owner) + ", not to Konsole", EPERM);

  // The session the shell names first, then every other.
  std::vector<std::string> sessions;
  if (auto named = terminalhost::environmentValue(request.processes, {request.onTerminal.front()},
                                                  "KONSOLE_DBUS_SESSION");
      named && named->rfind("/Sessions/", 0) == 0 && isNumber(named->substr(10)))
    sessions.push_back(named->substr(10));
  if (auto all = bus_->childNodes(service, "/Sessions"))
    for (const std::string& id : *all)
      if (isNumber(id) && std::find(sessions.begin(), sessions.end(), id) == sessions.end()) sessions.push_back(id);

  const pid_t shell = request.onTerminal.front();
  std::string session;
  for (const std::string& id : sessions) {
    auto reply = bus_->call(service, "/Sessions/" + id, kSession, "processId");
    std::int32_t pid = 0;
    if (reply && reply->read(pid) && pid == shell) {
      session = id;
      break;
    }
  }
  if (session.empty()) return makeError("no Konsole session runs the shell on " + request.device, ESRCH);

  auto windows = bus_->childNodes(service, "/Windows");
  if (!windows) return windows.error();
  for (const std::string& window : *windows) {
    if (!isNumber(window)) continue;
    const std::string path = "/Windows/" + window;
    auto listed = bus_->call(service, path, kWindow, "sessionList");
    std::vector<std::string> ids;
    if (!listed || !listed->read(ids) || std::find(ids.begin(), ids.end(), session) == ids.end()) continue;
    auto made = bus_->call(service, path, kWindow, "setCurrentSession", static_cast<std::int32_t>(std::stoi(session)));
    if (!made) return made.error();
    TerminalTabPick pick;
    if (auto title = bus_->call(service, "/Sessions/" + session, kSession, "title", kDisplayedTitle))
      (void)title->read(pick.title);
    return pick;
  }
  return makeError("no Konsole window holds session " + session, ESRCH);
}

}  // namespace gp::terminals
