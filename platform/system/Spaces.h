#pragma once
// Displays and their Spaces as the window server manages them: which Spaces
// each display has and shows, which Space a window is on, and switching a
// display to another Space. These functions are not always available (the
// window server may not offer them): every call can fail, and callers fall
// back to doing without. Safe to call from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

struct SpaceInfo {
  std::uint64_t id = 0;
  // The window server's kind of Space: 0 an ordinary desktop, 4 a full-screen
  // application.
  int type = 0;

  static constexpr int kDesktopType = 0;
  static constexpr int kFullscreenType = 4;
  bool isFullscreen() const { return type == kFullscreenType; }
  bool operator==(const SpaceInfo&) const = default;
};

struct DisplaySpaces {
  // The display's UUID, or "Main" when all displays share one set of Spaces.
  std::string displayIdentifier;
  std::vector<SpaceInfo> spaces;
  std::optional<SpaceInfo> currentSpace;
};

class Spaces {
 public:
  virtual ~Spaces() = default;

  virtual Expected<std::vector<DisplaySpaces>> managedDisplaySpaces() const = 0;
  // The identifier (as in DisplaySpaces) of the display a window is on.
  virtual Expected<std::string> displayForWindow(std::uint32_t window) const = 0;
  // The Spaces a window is on: one, or every Space of its display for a window
  // shown on all of them.
  virtual Expected<std::vector<std::uint64_t>> spacesForWindow(std::uint32_t window) const = 0;
  // Makes `space` the Space the display shows.
  virtual Expected<void> setCurrentSpace(const std::string& displayIdentifier,
                                         std::uint64_t space) = 0;
};

}  // namespace gp
