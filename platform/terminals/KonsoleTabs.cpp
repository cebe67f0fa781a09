#include "platform/terminals/KonsoleTabs.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/dbus/BusDaemon.h"
#include "platform/system/TerminalHost.h"

namespace gp::terminals {

namespace {

bool isNumber(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Expected<KonsoleService> KonsoleTabs::serviceOf(pid_t konsole) {
  if (!bus_) return makeError("there is no session bus", ENOENT);
  // A Konsole of its own names itself after its process; one that runs every
  // window ("Run all Konsole windows in a single process") takes the plain
  // name. Either is believed only when that very process owns it.
  std::optional<Error> first;
  for (const std::string& name : {"org.kde.konsole-" + std::to_string(konsole), std::string("org.kde.konsole")}) {
    auto owner = dbus::BusDaemon(*bus_).processOfNow(name, KonsoleService::kCallTimeout);
    if (owner && *owner == konsole) return KonsoleService(*bus_, name);
    Error why = owner ? makeError(name + " belongs to process " + std::to_string(*owner) + ", not to Konsole " +
                                      std::to_string(konsole),
                                  EPERM)
                      : owner.error();
    // A name another process owns says more than a name nobody owns.
    if (!first || (why.code == EPERM && first->code != EPERM)) first = std::move(why);
  }
  return *first;
}

Expected<KonsoleTabs::SessionOnBus> KonsoleTabs::sessionOn(const TerminalTabRequest& request) {
  if (request.onTerminal.empty()) return makeError("no shell on " + request.device, ESRCH);
  auto service = serviceOf(request.terminalPid);
  if (!service) return service.error();

  // The session the shell names first, then every other.
  std::vector<std::string> sessions;
  if (auto named = terminalhost::environmentValue(request.processes, {request.onTerminal.front()},
                                                  "KONSOLE_DBUS_SESSION");
      named && named->rfind("/Sessions/", 0) == 0 && isNumber(named->substr(10)))
    sessions.push_back(named->substr(10));
  if (auto all = service->sessionIds())
    for (const std::string& id : *all)
      if (isNumber(id) && std::find(sessions.begin(), sessions.end(), id) == sessions.end()) sessions.push_back(id);

  const pid_t shell = request.onTerminal.front();
  for (const std::string& id : sessions) {
    auto pid = service->processId(id);
    if (pid && *pid == shell) return SessionOnBus{*service, id};
  }
  return makeError("no Konsole session runs the shell on " + request.device, ESRCH);
}

Expected<TerminalTabPick> KonsoleTabs::pick(const TerminalTabRequest& request) {
  auto found = sessionOn(request);
  if (!found) return found.error();
  KonsoleService& service = found->service;
  const std::string& session = found->session;

  auto windows = service.windowIds();
  if (!windows) return windows.error();
  for (const std::string& window : *windows) {
    if (!isNumber(window)) continue;
    auto ids = service.sessionList(window);
    if (!ids || std::find(ids->begin(), ids->end(), session) == ids->end()) continue;
    auto made = service.setCurrentSession(window, static_cast<std::int32_t>(std::stoi(session)));
    if (!made) return made.error();
    TerminalTabPick pick;
    if (auto title = service.shownTitle(session)) pick.title = std::move(*title);
    return pick;
  }
  return makeError("no Konsole window holds session " + session, ESRCH);
}

Expected<std::function<void()>> KonsoleTabs::markTab(const TerminalTabRequest& request, const std::string& mark) {
  // Konsole's own title format leaves out the titles programs set (the
  // terminal's title stack never shows), but the session's shown title is
  // its window's too, and Konsole shows whatever it is set to at once.
  auto found = sessionOn(request);
  if (!found) return found.error();
  auto kept = found->service.shownTitle(found->session);
  if (!kept) return makeError("Konsole did not tell the session's title", EPROTO);
  auto shown = found->service.setShownTitle(found->session, mark);
  if (!shown) return shown.error();
  // The bus is held: the mark may be taken back after its caller went.
  return std::function<void()>(
      [bus = bus_, service = found->service, session = found->session, kept = *kept]() mutable {
        (void)service.setShownTitle(session, kept);
      });
}

}  // namespace gp::terminals
