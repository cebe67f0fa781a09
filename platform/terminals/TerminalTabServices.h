#pragma once
// The terminal tab services a real desktop's jump asks, over the program's
// session-bus connection (none: every pick fails, saying so).
#include <memory>
#include <string>
#include <vector>

#include "platform/dbus/SessionBus.h"
#include "platform/system/TerminalTabService.h"

namespace gp::terminals {

std::vector<std::shared_ptr<TerminalTabService>> terminalTabServices(std::shared_ptr<dbus::SessionBus> bus);

}  // namespace gp::terminals
