#include "platform/terminals/TerminalTabServices.h"

#include "platform/terminals/GnomeTerminalTabs.h"
#include "platform/terminals/KonsoleTabs.h"

namespace gp::terminals {

std::vector<std::shared_ptr<TerminalTabService>> terminalTabServices(std::string address) {
  auto bus = std::make_shared<TerminalBus>(std::move(address));
  return {std::make_shared<GnomeTerminalTabs>(bus), std::make_shared<KonsoleTabs>(bus)};
}

}  // namespace gp::terminals
