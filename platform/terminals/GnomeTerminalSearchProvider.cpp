/*
 * Wraps the provider's calls as blocking ones that return either a typed value or an error; the
 * bus daemon, not the provider, is asked who owns the name.
 */
#include "platform/terminals/GnomeTerminalSearchProvider.h"

#include <cerrno>

#include "platform/dbus/BusDaemon.h"

namespace gp::terminals {

Expected<pid_t> GnomeTerminalSearchProvider::ownerProcess() {
  return dbus::BusDaemon(bus_).processOfNow(kService, kCallTimeout);
}

Expected<std::vector<std::map<std::string, dbus::Variant>>> GnomeTerminalSearchProvider::resultMetas(
    const std::vector<std::string>& ids) {
  auto metas = provider_.wait<std::vector<std::map<std::string, dbus::Variant>>>(kCallTimeout, "GetResultMetas", ids);
  // An error without a code gets EPROTO here; one that has a code passes through unchanged.
  if (!metas && metas.error().code == 0)
    return makeError("GNOME Terminal's result metas are not a list of dictionaries", EPROTO);
  return metas;
}

Expected<void> GnomeTerminalSearchProvider::activateResult(const std::string& id) {
  const std::vector<std::string> noTerms;
  return provider_.wait<void>(kCallTimeout, "ActivateResult", id, noTerms, std::uint32_t{0});
}

}  // namespace gp::terminals
