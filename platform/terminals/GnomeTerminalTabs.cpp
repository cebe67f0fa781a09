#include "platform/terminals/GnomeTerminalTabs.h"

#include <cerrno>
#include <map>
#include <vector>

#include "platform/system/TerminalHost.h"

namespace gp::terminals {

Expected<TerminalTabPick> GnomeTerminalTabs::pick(const TerminalTabRequest& request) {
  if (request.onTerminal.empty()) return makeError("no shell on " + request.device, ESRCH);
  auto screen = terminalhost::environmentValue(request.processes, {request.onTerminal.front()},
                                               "GNOME_TERMINAL_SCREEN");
  if (!screen) return makeError("the shell on " + request.device + " names no GNOME Terminal tab", ENOENT);
  auto id = gnomeTerminalScreenId(*screen);
  if (!id) return makeError("not a GNOME Terminal tab: " + *screen, EINVAL);

  auto owner = bus_->ownerPid(kService);
  if (!owner) return owner.error();
  if (*owner != request.terminalPid)
    return makeError(std::string(kService) + " belongs to process " + std::to_string(*owner) +
                         ", not to the terminal server " + std::to_string(request.terminalPid),
                     EPERM);

  const std::vector<std::string> ids{*id};
  auto metas = bus_->call(kService, kPath, kInterface, "GetResultMetas", ids);
  if (!metas) return metas.error();
  std::vector<std::map<std::string, dbus::Variant>> found;
  if (!metas->read(found)) return makeError("GNOME Terminal's result metas are not a list of dictionaries", EPROTO);
  TerminalTabPick pick;
  bool exists = false;
  for (const auto& meta : found) {
    auto idField = meta.find("id");
    if (idField == meta.end() || idField->second.get<std::string>() != *id) continue;
    exists = true;
    if (auto name = meta.find("name"); name != meta.end()) pick.title = name->second.get<std::string>().value_or("");
  }
  if (!exists) return makeError("GNOME Terminal has no tab " + *id, ESRCH);

  const std::vector<std::string> noTerms;
  auto activated = bus_->call(kService, kPath, kInterface, "ActivateResult", *id, noTerms, std::uint32_t{0});
  if (!activated) return activated.error();
  pick.presented = true;
  return pick;
}

}  // namespace gp::terminals
