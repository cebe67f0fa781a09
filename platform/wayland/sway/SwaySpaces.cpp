/*
 * Answers the Spaces questions from fresh sway replies, keeping nothing between calls. Workspace
 * lists come from get_workspaces, while questions about a window search the views of the whole
 * tree. Workspace container ids serve as Space ids, and setCurrentSpace turns one back into a
 * name, since that is what its command takes.
 */
#include "platform/wayland/sway/SwaySpaces.h"

#include <algorithm>
#include <cerrno>

#include "platform/wayland/sway/SwayCommandText.h"
#include "platform/wayland/sway/SwayTree.h"

namespace gp::sway {

namespace {
// Each call fetches and walks the entire tree. The container id is narrowed to 32 bits to match
// the width of `window`, and an id that no view has gives ENOENT.
Expected<SwayWindow> viewOf(SwayRequests& ipc, std::uint32_t window) {
  auto views = currentViews(ipc);
  if (!views) return views.error();
  for (SwayWindow& view : *views)
    if (static_cast<std::uint32_t>(view.id) == window) return std::move(view);
  return makeError("no window " + std::to_string(window), ENOENT);
}
}  // namespace

Expected<std::vector<DisplaySpaces>> SwaySpaces::managedDisplaySpaces() const {
  auto reply = ipc_->requestJson(Message::GetWorkspaces);
  if (!reply) return reply.error();
  auto workspaces = workspacesIn(*reply);
  if (!workspaces) return workspaces.error();
  std::vector<DisplaySpaces> out;
  for (const SwayWorkspaceInfo& w : *workspaces) {
    auto display = std::find_if(out.begin(), out.end(),
                                [&](const DisplaySpaces& d) { return d.displayIdentifier == w.output; });
    // The insertion may move the vector's storage, so the iterator is taken anew from insert.
    // Displays thus stand in the order in which their first workspace appears in the reply.
    if (display == out.end()) display = out.insert(out.end(), DisplaySpaces{w.output, {}, std::nullopt});
    SpaceInfo space{static_cast<std::uint64_t>(w.id), SpaceInfo::kDesktopType};
    display->spaces.push_back(space);
    // A display with no visible workspace in the reply keeps an empty currentSpace.
    if (w.visible) display->currentSpace = space;
  }
  return out;
}

Expected<std::string> SwaySpaces::displayForWindow(std::uint32_t window) const {
  auto view = viewOf(*ipc_, window);
  if (!view) return view.error();
  return view->output;
}

Expected<std::vector<std::uint64_t>> SwaySpaces::spacesForWindow(std::uint32_t window) const {
  auto view = viewOf(*ipc_, window);
  if (!view) return view.error();
  // The tree walk gives scratchpad windows workspace id 0. They exist but lie on no Space, hence
  // an empty list and not an error.
  if (view->workspaceId == 0) return std::vector<std::uint64_t>{};  // the scratchpad
  return std::vector<std::uint64_t>{static_cast<std::uint64_t>(view->workspaceId)};
}

Expected<void> SwaySpaces::setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) {
  auto reply = ipc_->requestJson(Message::GetWorkspaces);
  if (!reply) return reply.error();
  auto workspaces = workspacesIn(*reply);
  if (!workspaces) return workspaces.error();
  for (const SwayWorkspaceInfo& w : *workspaces) {
    // Both must match: the id of a workspace that sits on another output ends in ENOENT instead of
    // switching that output.
    if (static_cast<std::uint64_t>(w.id) != space || w.output != displayIdentifier) continue;
    // The name goes into command text, where it has to stay one argument; a name that cannot be
    // quoted is refused before anything is sent.
    auto name = quotedArgument(w.name);
    if (!name) return makeError("the workspace's name cannot be written in a command", EINVAL);
    return ipc_->command("workspace " + *name);
  }
  return makeError("no workspace " + std::to_string(space) + " on " + displayIdentifier, ENOENT);
}

}  // namespace gp::sway
