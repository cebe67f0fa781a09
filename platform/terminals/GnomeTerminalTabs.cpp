/*
 * Picks a tab by following one id from the shell's environment to the provider. The steps run from
 * cheap to visible: local checks first, then the owner of the bus name, then the tab's existence,
 * and activation last. Each failure returns at once, so nothing on screen is changed by a request
 * that fails an earlier check.
 */
#include "platform/terminals/GnomeTerminalTabs.h"

#include <cerrno>
#include <map>
#include <vector>

#include "platform/system/TerminalHost.h"
#include "platform/terminals/GnomeTerminalSearchProvider.h"

namespace gp::terminals {

Expected<TerminalTabPick> GnomeTerminalTabs::pick(const TerminalTabRequest& request) {
  if (request.onTerminal.empty()) return makeError("no shell on " + request.device, ESRCH);
  auto screen = terminalhost::environmentValue(request.processes, {request.onTerminal.front()},
                                               "GNOME_TERMINAL_SCREEN");
  if (!screen) return makeError("the shell on " + request.device + " names no GNOME Terminal tab", ENOENT);
  auto id = gnomeTerminalScreenId(*screen);
  if (!id) return makeError("not a GNOME Terminal tab: " + *screen, EINVAL);

  if (!bus_) return makeError("there is no session bus", ENOENT);
  GnomeTerminalSearchProvider provider(*bus_);
  auto owner = provider.ownerProcess();
  if (!owner) return owner.error();
  // The name alone does not tell which process answers; a different owner would be asked about a
  // tab of another server.
  if (*owner != request.terminalPid)
    return makeError(std::string(GnomeTerminalSearchProvider::kService) + " belongs to process " +
                         std::to_string(*owner) + ", not to the terminal server " +
                         std::to_string(request.terminalPid),
                     EPERM);

  auto found = provider.resultMetas({*id});
  if (!found) return found.error();
  TerminalTabPick pick;
  bool exists = false;
  for (const auto& meta : *found) {
    auto idField = meta.find("id");
    // An entry without an id, or with one that is not this string, is passed over, so a reply with
    // no matching entry ends in ESRCH below.
    if (idField == meta.end() || idField->second.get<std::string>() != *id) continue;
    exists = true;
    if (auto name = meta.find("name"); name != meta.end()) pick.title = name->second.get<std::string>().value_or("");
  }
  if (!exists) return makeError("GNOME Terminal has no tab " + *id, ESRCH);

  auto activated = provider.activateResult(*id);
  if (!activated) return activated.error();
  pick.presented = true;
  return pick;
}

}  // namespace gp::terminals
