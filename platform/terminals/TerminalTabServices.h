#pragma once
// The terminal tab services a real desktop's jump asks, sharing one blocking
// connection to the session bus at `address` (made on the first jump into
// such a terminal, not before).
#include <memory>
#include <string>
#include <vector>

#include "platform/system/TerminalTabService.h"

namespace gp::terminals {

std::vector<std::shared_ptr<TerminalTabService>> terminalTabServices(std::string address);

}  // namespace gp::terminals
