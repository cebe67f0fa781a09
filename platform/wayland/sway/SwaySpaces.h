#pragma once
// sway's workspaces as the Spaces: each output is a display (named as sway
// names it, "HEADLESS-1") with the workspaces on it, the one it shows being
// current; a Space's id is the workspace's container id. Switching runs
// `workspace "<name>"`. Any thread.
#include <memory>

#include "platform/system/Spaces.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

class SwaySpaces final : public Spaces {
 public:
  explicit SwaySpaces(std::shared_ptr<SwayRequests> ipc) : ipc_(std::move(ipc)) {}

  Expected<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
  Expected<std::string> displayForWindow(std::uint32_t window) const override;
  Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t window) const override;
  Expected<void> setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) override;

 private:
  std::shared_ptr<SwayRequests> ipc_;
};

}  // namespace gp::sway
