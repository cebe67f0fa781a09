/*
 * Builds one tab service for each supported terminal, GNOME Terminal before Konsole, both sharing
 * the caller's one bus connection.
 */
#include "platform/terminals/TerminalTabServices.h"

#include "platform/terminals/GnomeTerminalTabs.h"
#include "platform/terminals/KonsoleTabs.h"

namespace gp::terminals {

std::vector<std::shared_ptr<TerminalTabService>> terminalTabServices(std::shared_ptr<dbus::SessionBus> bus) {
  return {std::make_shared<GnomeTerminalTabs>(bus), std::make_shared<KonsoleTabs>(bus)};
}

}  // namespace gp::terminals
