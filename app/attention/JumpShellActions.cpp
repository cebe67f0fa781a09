/*
 * Routes each action to the jump controller while it lives and otherwise to the earlier actions;
 * the locked pointer keeps the controller alive until the call returns, even if its other owners
 * let go meanwhile.
 */
#include "app/attention/JumpShellActions.h"

#include "app/attention/JumpController.h"

namespace gp {

void JumpShellActions::focus(const SessionRow& row) {
  if (auto jumps = jumps_.lock()) {
    jumps->focus(row, "list");
  } else {
    before_.focus(row);
  }
}

std::optional<std::string> JumpShellActions::openProject(const std::string& path) {
  if (auto jumps = jumps_.lock()) return jumps->openProject(path);
  return before_.openProject(path);
}

void JumpShellActions::switchToSpace(std::uint32_t windowNumber) {
  if (auto jumps = jumps_.lock()) {
    jumps->spaces().switchToSpace(windowNumber);
  } else {
    before_.switchToSpace(windowNumber);
  }
}

}  // namespace gp
