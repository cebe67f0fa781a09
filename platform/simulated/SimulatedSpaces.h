#pragma once
// Displays and Spaces of a simulated desktop. When the desktop says the
// window server's Space functions are unavailable, every call fails with
// ENOSYS, as on a system where they cannot be looked up.
#include <memory>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Spaces.h"

namespace gp {

class SimulatedSpaces final : public Spaces {
 public:
  explicit SimulatedSpaces(std::shared_ptr<SimulatedDesktop> desktop)
      : desktop_(std::move(desktop)) {}

  Expected<std::vector<DisplaySpaces>> managedDisplaySpaces() const override;
  Expected<std::string> displayForWindow(std::uint32_t window) const override;
  Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t window) const override;
  Expected<void> setCurrentSpace(const std::string& displayIdentifier,
                                 std::uint64_t space) override;

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
