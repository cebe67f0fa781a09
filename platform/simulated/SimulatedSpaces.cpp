/*
 * Answers display and Space queries from the desktop and passes on Space switches. Each method
 * first asks whether Spaces are available, so the ENOSYS error takes precedence over one about an
 * unknown window.
 */
#include "platform/simulated/SimulatedSpaces.h"

#include <cerrno>

namespace gp {

namespace {
Error unavailable() {
  return makeError("the window manager offers no desktops", ENOSYS);
}
}  // namespace

Expected<std::vector<DisplaySpaces>> SimulatedSpaces::managedDisplaySpaces() const {
  if (!desktop_->spacesAvailable()) return unavailable();
  std::vector<DisplaySpaces> out;
  for (const auto& d : desktop_->displays()) {
    DisplaySpaces entry{d.spacesIdentifier, d.spaces, std::nullopt};
    for (const auto& s : d.spaces) {
      // When no listed Space has the display's current id, currentSpace stays empty and the
      // display is still reported.
      if (s.id == d.currentSpace) entry.currentSpace = s;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

Expected<std::string> SimulatedSpaces::displayForWindow(std::uint32_t window) const {
  if (!desktop_->spacesAvailable()) return unavailable();
  auto id = desktop_->displayIdentifierForWindow(window);
  if (!id) return makeError("no display for window " + std::to_string(window));
  return *id;
}

Expected<std::vector<std::uint64_t>> SimulatedSpaces::spacesForWindow(std::uint32_t window) const {
  if (!desktop_->spacesAvailable()) return unavailable();
  // Makes an unknown window an error, so callers can tell it from a window's list of Spaces.
  if (!desktop_->window(window)) return makeError("no window " + std::to_string(window));
  return desktop_->spacesOfWindow(window);
}

Expected<void> SimulatedSpaces::setCurrentSpace(const std::string& displayIdentifier,
                                                std::uint64_t space) {
  if (!desktop_->spacesAvailable()) return unavailable();
  return desktop_->setCurrentSpace(displayIdentifier, space);
}

}  // namespace gp
