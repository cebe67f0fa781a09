#pragma once
// Spaces as the reported desktops: one set for all screens, shown as the
// display "Main"; desktop n is the Space n. Switching asks the compositor's
// script. Any thread.
#include <memory>

#include "platform/system/Spaces.h"
#include "platform/wayland/reported/DesktopCommands.h"
#include "platform/wayland/reported/ReportedDesktopState.h"

namespace gp::wayland {

inline constexpr const char* kReportedDisplay = "Main";

class ReportedSpaces final : public Spaces {
 public:
  ReportedSpaces(std::shared_ptr<const ReportedDesktopState> state, std::shared_ptr<DesktopCommands> commands)
      : state_(std::move(state)), commands_(std::move(commands)) {}

  Expected<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
  Expected<std::string> displayForWindow(std::uint32_t window) const override;
  Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t window) const override;
  Expected<void> setCurrentSpace(const std::string& displayIdentifier, std::uint64_t space) override;

 private:
  // The reported window of our number, with the report it is in.
  Expected<ReportedWindow> window(std::uint32_t number, ReportedDesktop* desktop) const;

  std::shared_ptr<const ReportedDesktopState> state_;
  std::shared_ptr<DesktopCommands> commands_;
};

}  // namespace gp::wayland
