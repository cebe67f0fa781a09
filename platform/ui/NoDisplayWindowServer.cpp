#include "platform/ui/NoDisplayWindowServer.h"

#include <cerrno>

#include "platform/system/NoDisplay.h"

namespace gp {

Expected<uint32_t> NoDisplayWindowServer::createWindow(const ServerWindowState&) {
  return makeError(std::string("no window can be shown: ") + no_display::kReason, ENXIO);
}

}  // namespace gp
