#pragma once
// Spaces as the window manager's desktops (EWMH): one set for all screens,
// shown as the display "Main"; desktop n is the Space n + 1. A desktop whose
// front window fills the screen (_NET_WM_STATE_FULLSCREEN) counts as a
// full-screen Space. Switching asks the manager. Any thread. Private to this
// floor.
#include <memory>

#include "platform/system/Spaces.h"
#include "platform/x11/xcb/SystemDisplay.h"

namespace gp::x11 {

inline constexpr const char* kDesktopsDisplay = "Main";

// The Space kind of each desktop from the windows front to back.
std::vector<SpaceInfo> desktopSpaces(uint32_t count, const std::vector<X11WindowRecord>& frontToBack);

class DesktopSpaces final : public Spaces {
 public:
  explicit DesktopSpaces(std::shared_ptr<SystemDisplay> display) : display_(std::move(display)) {}

  Expected<std::vector<gp::DisplaySpaces>> managedDisplaySpaces() const override;
  Expected<std::string> displayForWindow(std::uint32_t window) const override;
  Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t window) const override;
  Expected<void> setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) override;

 private:
  std::shared_ptr<SystemDisplay> display_;
};

}  // namespace gp::x11
