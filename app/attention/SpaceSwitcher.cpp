#include "app/attention/SpaceSwitcher.h"

#include <cerrno>

#include "platform/foundation/SystemLog.h"
#include "platform/system/Spaces.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

bool unavailable(const Error& error) { return error.code == ENOSYS; }

}  // namespace

void SpaceSwitcher::switchToSpace(std::uint32_t wid) {
  auto display = spaces_.displayForWindow(wid);
  if (!display) {
    if (unavailable(display.error())) log_.log("GP space:", "CGS symbols NOT found (cg=nil)");
    return;
  }
  auto spaces = spaces_.spacesForWindow(wid);
  if (!spaces) {
    if (unavailable(spaces.error())) log_.log("GP space:", "CGS symbols NOT found (cg=nil)");
    return;
  }
  if (spaces->empty()) return;
  if (auto set = spaces_.setCurrentSpace(*display, spaces->front()); !set && unavailable(set.error()))
    log_.log("GP space:", "CGS symbols NOT found (cg=nil)");
}

void SpaceSwitcher::focusWindow(pid_t pid, std::uint32_t wid) {
  // The process must still run; otherwise there is nothing to bring forward.
  if (!workspace_.application(pid)) return;
  auto raised = workspace_.raiseWindow(wid);
  if (!raised && unavailable(raised.error())) log_.log("GP slps:", "symbols NOT found (sky=nil cg=nil)");
}

}  // namespace gp
